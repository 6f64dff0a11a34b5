/*
 * Shows one text block inside its container and turns mouse, touch, trackpad, wheel and keyboard
 * input into edits of its position and scale. The setters bring the host's values into m_block;
 * edits go out as signals and take effect when the host calls a setter. While a gesture runs,
 * m_dragOffset, m_springOffset and m_currentScale hold the temporary change, which is laid over a
 * cached rendering. Gesture ends, key presses and accessible actions meet in dragEnded and
 * pinchEnded. m_isFocused means that the in-place editor is open, and moving and scaling are then
 * refused.
 */
#include "ui/editing/DraggableTextView.h"

#include "ui/common/SpringAnimation.h"
#include "ui/editing/DraggableTextAccessible.h"
#include "ui/editing/InPlaceTextEditor.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr double dragThreshold = 10.0;  // points before a press becomes a drag
constexpr double pinchThreshold = 0.01; // smallest change of magnification shown
constexpr int wheelPinchEndMs = 300;    // Ctrl + wheel: a pause ends the pinch
constexpr double springResponse = 0.3;
constexpr double springDamping = 0.825;

bool isFinitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// In place before the first block is made: a widget announces itself to
// accessibility while its QWidget part is being built, and the interface
// made then is kept.
const bool accessibleBlockInstalled = (QAccessible::installFactory(&DraggableTextAccessible::create), true);

} // namespace

DraggableTextView::DraggableTextView(const TextBlock& block, bool isEditable, QWidget* container)
    : QWidget(container), m_block(block), m_isEditable(isEditable)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(block.isSubtitle ? QStringLiteral("subtitleBlock") : QStringLiteral("mainTextBlock"));
    setAccessibleName(block.isSubtitle ? tr("Subtitle") : tr("Main text"));
    setAccessibleDescription(tr("Arrow keys move, Control plus and minus resize, Return edits the text"));
    // Focus is taken on a hit in the box only (mousePressEvent), not anywhere
    // in the widget's paint area.
    setFocusPolicy(isEditable ? Qt::TabFocus : Qt::NoFocus);
    if (container)
        container->installEventFilter(this);
    // Touch screens pinch through the gesture framework; one finger drags
    // through the mouse events made from it.
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    m_wheelEnd.setSingleShot(true);
    m_wheelEnd.setInterval(wheelPinchEndMs);
    connect(&m_wheelEnd, &QTimer::timeout, this, &DraggableTextView::endWheelPinch);
    relayout();
}

DraggableTextView::~DraggableTextView()
{
    // The editor is made with this widget as its parent, so QWidget's destructor deletes it after
    // this class's members are gone. Cutting its signals first keeps a late one from reaching
    // them.
    if (m_editor)
        m_editor->disconnect(this);
}

bool DraggableTextView::eventFilter(QObject* watched, QEvent* event)
{
    // The widget is cut to the container, so it follows the container's size.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

// The early return on equal text also ends the round trip of typing: the editor's change goes to
// the host, the host calls back here, and a second call with the same text does nothing.
void DraggableTextView::setText(const QString& text)
{
    if (text == m_block.text)
        return;
    m_block.text = text;
    m_layout.reset();
    contentChanged(true);
    if (m_editor)
        m_editor->setText(text);
}

void DraggableTextView::setStyle(TextStyle style)
{
    if (style == m_block.style)
        return;
    m_block.style = style;
    m_layout.reset();
    contentChanged(true);
}

void DraggableTextView::setIsSubtitle(bool isSubtitle)
{
    if (isSubtitle == m_block.isSubtitle)
        return;
    m_block.isSubtitle = isSubtitle;
    contentChanged(false);
}

void DraggableTextView::setPosition(QPointF position)
{
    if (position == m_block.position)
        return;
    m_block.position = position;
    contentChanged(true);
}

void DraggableTextView::setScale(double scale)
{
    if (scale == m_block.scale)
        return;
    m_block.scale = scale;
    contentChanged(true);
}

// The base font size comes from the container's width, so the lines have to be laid out again. A
// new position or scale keeps the layout.
void DraggableTextView::setContainerSize(QSizeF size)
{
    if (size == m_block.containerSize)
        return;
    m_block.containerSize = size;
    m_layout.reset();
    contentChanged(true);
}

void DraggableTextView::setBoxColor(const QColor& color)
{
    if (color == m_block.boxColor)
        return;
    m_block.boxColor = color;
    contentChanged(false);
}

void DraggableTextView::setEditable(bool editable)
{
    m_isEditable = editable;
    setFocusPolicy(editable ? Qt::TabFocus : Qt::NoFocus);
    if (!editable)
        endEditing();
}

// The path is in container coordinates, as paintEvent applies it after shifting the painter by the
// widget's position; an empty path means no clip. The cached image does not contain the clip and
// stays valid.
void DraggableTextView::setContainerClip(const QPainterPath& path)
{
    m_containerClip = path;
    update();
}

// Marks the cached image stale and refreshes what depends on the block. Pass true when the bounds
// may have changed and false when only the look did, which saves the geometry work. An open editor
// is brought up to date either way.
void DraggableTextView::contentChanged(bool moved)
{
    m_cacheValid = false;
    if (moved)
        relayout();
    else
        update();
    if (m_editor)
        placeEditor();
}

const TextBlockPainter::Layout& DraggableTextView::blockLayout() const
{
    if (!m_layout)
        m_layout = TextBlockPainter::layout(m_block);
    return *m_layout;
}

// Takes the whole distance since the press, not the step since the last call, and only shifts what
// is shown; the host hears of the move in dragEnded.
void DraggableTextView::dragChanged(QPointF translation)
{
    if (m_isFocused)
        return;
    m_dragOffset = translation;
    relayout();
}

void DraggableTextView::dragEnded(QPointF translation)
{
    if (m_isFocused)
        return;
    const QSizeF c = m_block.containerSize;
    const QPointF before = m_block.position;
    QPointF p = before;
    if (c.width() > 0)
        p.setX(std::clamp((p.x() * c.width() + translation.x()) / c.width(), 0.0, 1.0));
    if (c.height() > 0)
        p.setY(std::clamp((p.y() * c.height() + translation.y()) / c.height(), 0.0, 1.0));
    // Cleared before the signal: a host that calls setPosition from its slot triggers a relayout,
    // which would add the drag on top of the new position.
    m_dragOffset = QPointF();
    emit positionEdited(p);
    // Where the pointer left the block, seen from where it now rests: a host
    // that kept its value (or a clamp at an edge) makes it spring there.
    const QPointF left(before.x() * c.width() + translation.x(), before.y() * c.height() + translation.y());
    // Read after the signal, when a host that answered at once has already changed m_block. With
    // 0.75 accepted the block rests at 300, where it was dropped, and nothing springs; in the
    // clamped case it was left at 460 and rests at 400, so it springs back by 60.
    const QPointF rest(m_block.position.x() * c.width(), m_block.position.y() * c.height());
    const QPointF residual = left - rest;
    if (std::abs(residual.x()) + std::abs(residual.y()) > 0.5 && isVisible()) {
        if (!m_spring) {
            m_spring = new SpringAnimation(springResponse, springDamping, this);
            connect(m_spring, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                m_springOffset = v.toPointF();
                relayout();
            });
        }
        m_spring->stop();
        m_springOffset = residual;
        m_spring->setStartValue(residual);
        m_spring->setEndValue(QPointF());
        m_spring->start();
    }
    relayout();
}

void DraggableTextView::pinchChanged(double magnification)
{
    if (m_isFocused || !isFinitePositive(magnification))
        return;
    m_currentScale = magnification;
    relayout();
}

// Offers the block's scale times the magnification to the host: 1.5 pinched by 1.2 gives 1.8. The
// live factor returns to 1 first, so a setScale from the host's slot is not magnified twice; if
// the host keeps its value, the block snaps back.
void DraggableTextView::pinchEnded(double magnification)
{
    if (m_isFocused)
        return;
    const double s = m_block.scale * magnification;
    m_currentScale = 1.0;
    // A degenerate gesture never reaches the host.
    if (isFinitePositive(s))
        emit scaleEdited(s);
    relayout();
}

// Opens the editor, at a point in the box's unscaled coordinates or without one. Gesture state is
// dropped first, so the editor is placed over a resting block and a button still held down cannot
// go on dragging. On a block already being edited, only the click location is stored.
void DraggableTextView::beginEditing(std::optional<QPointF> point)
{
    if (!m_isEditable)
        return;
    if (point)
        m_clickLocation = point;
    if (m_isFocused)
        return;
    m_isFocused = true;
    m_pressGlobal.reset();
    m_dragging = false;
    if (m_spring)
        m_spring->stop();
    m_springOffset = QPointF();
    m_dragOffset = QPointF();
    m_currentScale = 1.0;
    relayout();
    const double m = m_block.scale;
    showEditor(point ? std::optional<QPointF>(*point * m) : std::nullopt);
    emit focusChanged(true);
}

// The flag falls before the editor closes, so a call that comes back here meanwhile returns at
// once. Listeners to focusChanged find the editor gone.
void DraggableTextView::endEditing()
{
    if (!m_isFocused)
        return;
    m_isFocused = false;
    closeEditor();
    update();
    emit focusChanged(false);
}

void DraggableTextView::editorTextChanged(const QString& text)
{
    if (!m_isFocused)
        return;
    // The host may end the editing from its slot, which clears m_editor, hence the check after the
    // signal.
    emit textEdited(text);
    // What the host kept is what the editor shows (unchanged when it took it).
    if (m_editor)
        m_editor->setText(m_block.text);
}

void DraggableTextView::showEditor(std::optional<QPointF> clickLocation)
{
    const double base = TextBlockPainter::baseFontSize(m_block.containerSize.width());
    InPlaceTextEditor::Settings settings;
    settings.font = TextBlockPainter::lineFont(m_block.style, base);
    // Transparent because the block goes on painting its own text beneath the editor; visible
    // letters would be drawn twice.
    settings.textColor = Qt::transparent;
    settings.alignment = Qt::AlignHCenter;
    settings.insertionPointColor = TextBlockPainter::lineTextColor(m_block.style, m_block.boxColor);
    settings.verticalPadding = TextBlockPainter::verticalPadding;
    // Each line has padding above and below, so two lines are apart by a bottom padding, a top
    // padding and the line gap; a padding of 4 and a gap of 6 would make 14.
    settings.lineSpacing = 2 * TextBlockPainter::verticalPadding + TextBlockPainter::lineSpacing;
    settings.magnification = isFinitePositive(m_block.scale) ? m_block.scale : 1.0;
    m_editor = new InPlaceTextEditor(m_block.text, settings, this);
    m_editor->setDynamicHeight(m_editorHeight);
    connect(m_editor, &InPlaceTextEditor::textEdited, this, &DraggableTextView::editorTextChanged);
    connect(m_editor, &InPlaceTextEditor::heightMeasured, this, &DraggableTextView::setEditorHeight);
    connect(m_editor, &InPlaceTextEditor::editingEnded, this, &DraggableTextView::endEditing);
    // Escape gives the keyboard back to the block, which ends the editing.
    connect(m_editor, &InPlaceTextEditor::escapePressed, this, [this] { setFocus(Qt::OtherFocusReason); });
    // Placed and shown before it is given the focus, since a hidden widget cannot take the
    // keyboard.
    placeEditor();
    m_editor->show();
    m_editor->setFocused(clickLocation);
}

void DraggableTextView::placeEditor()
{
    if (!m_editor)
        return;
    InPlaceTextEditor::Settings settings = m_editor->settings();
    const double base = TextBlockPainter::baseFontSize(m_block.containerSize.width());
    settings.font = TextBlockPainter::lineFont(m_block.style, base);
    settings.insertionPointColor = TextBlockPainter::lineTextColor(m_block.style, m_block.boxColor);
    settings.magnification = isFinitePositive(m_block.scale) ? m_block.scale : 1.0;
    m_editor->setSettings(settings);
    m_editor->setGeometry(hitArea().translated(-QPointF(pos())).toRect());
}

// Can run inside a signal of the editor itself, so the editor is hidden now and deleted later from
// the event loop. The pointer is cleared and the signals are cut first, as hiding takes the focus
// away and could report the end of editing again.
void DraggableTextView::closeEditor()
{
    if (!m_editor)
        return;
    InPlaceTextEditor* editor = m_editor;
    m_editor = nullptr;
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
}

QRectF DraggableTextView::hitArea() const
{
    return TextBlockPainter::boxRect(m_block, blockLayout(), m_currentScale, shownOffset());
}

// Fits the widget to the painted area of the block, cut to the container: bounds from x -50 to 150
// become 0 to 150. The widget's position is therefore not the block's position, and code that goes
// from container to widget coordinates has to take off pos().
void DraggableTextView::relayout()
{
    QRect bounds =
        TextBlockPainter::paintBounds(m_block, blockLayout(), m_currentScale, shownOffset()).toAlignedRect();
    // The container clips its children anyway; a hugely magnified block
    // stays a widget no larger than the container.
    if (parentWidget())
        bounds &= parentWidget()->rect();
    if (bounds != geometry())
        setGeometry(bounds);
    // Needed even with equal bounds, since a block that fills the container can move inside an
    // unchanged widget.
    update();
    if (m_editor)
        m_editor->setGeometry(hitArea().translated(-QPointF(pos())).toRect());
}

bool DraggableTextView::hits(QPointF widgetPoint) const
{
    return hitArea().contains(widgetPoint + QPointF(pos()));
}

// Renders the block once without the live scale and offset; paintEvent adds both, so a drag or
// pinch needs no new rendering. The cache counts as valid even when the image is empty or could
// not be allocated, which keeps that case from being tried again at each paint.
void DraggableTextView::ensureCache()
{
    if (m_cacheValid)
        return;
    m_cacheValid = true;
    m_cache = QImage();
    const QSizeF c = m_block.containerSize;
    // Render the block where it can be seen during a drag: the container and
    // a container's size around it.
    QRectF area = TextBlockPainter::paintBounds(m_block, blockLayout(), 1.0, QPointF());
    // For a container of 400 by 300 this keeps x from -400 to 800 and y from -300 to 600, which
    // limits the image however far the block is magnified.
    area &= QRectF(-c.width(), -c.height(), 3 * c.width(), 3 * c.height());
    const double dpr = devicePixelRatioF();
    // Rounded outwards to whole device pixels: at a ratio of 2, an area from x 10.25 to 110.75
    // covers 20.5 to 221.5 and becomes 20 to 222.
    const QRect device = QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect();
    if (device.isEmpty())
        return;
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(-QPointF(device.topLeft()));
        p.scale(dpr, dpr);
        p.setClipRect(area);
        TextBlockPainter::paint(p, m_block);
    }
    // Set only after painting: the painter was scaled by hand, and an image that already carried
    // the ratio would have been scaled twice.
    image.setDevicePixelRatio(dpr);
    m_cache = image;
    m_cacheRect = QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr);
}

void DraggableTextView::paintEvent(QPaintEvent* event)
{
    ensureCache();
    QPainter p(this);
    p.setClipRect(event->rect());
    p.translate(-QPointF(pos()));
    if (!m_containerClip.isEmpty())
        p.setClipPath(m_containerClip, Qt::IntersectClip);
    if (!m_cache.isNull()) {
        const double dpr = devicePixelRatioF();
        const QPointF offset = shownOffset();
        // At a ratio of 2, an offset of 3.3 is 6.6 device pixels, rounded to 7 and so 3.5 points,
        // and the image needs no resampling.
        if (m_currentScale == 1.0) {
            // Moved by whole device pixels: the rendered block is put down as is.
            const QPointF step(std::round(offset.x() * dpr) / dpr, std::round(offset.y() * dpr) / dpr);
            p.drawImage(m_cacheRect.topLeft() + step, m_cache);
        } else {
            const QSizeF c = m_block.containerSize;
            const QPointF centre(m_block.position.x() * c.width(), m_block.position.y() * c.height());
            // Scaled about the block's centre: with the centre at 200, an image edge at 150 moves
            // to 140 at a magnification of 1.2.
            const QRectF target(centre + (m_cacheRect.topLeft() - centre) * m_currentScale + offset,
                                m_cacheRect.size() * m_currentScale);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, m_cache);
        }
    }
    if (hasFocus() && m_focusRing && !m_isFocused) {
        QPen pen(palette().color(QPalette::Highlight), 2, Qt::DashLine);
        // The ring is not cut by the container's clip path; its inset of 1 keeps the pen, 2 wide,
        // inside the box.
        p.setClipping(false);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(hitArea().adjusted(1, 1, -1, -1));
    }
}

void DraggableTextView::mousePressEvent(QMouseEvent* event)
{
    // Outside the box the click belongs to the container.
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_isFocused || event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    // Global, because the widget moves along with the drag and local positions would shift under
    // the pointer.
    m_pressGlobal = event->globalPosition();
    m_dragging = false;
}

void DraggableTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressGlobal || m_isFocused || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF translation = event->globalPosition() - *m_pressGlobal;
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < dragThreshold)
        return;
    // Grabbing a block that is still springing stops it and drops the rest of its offset, which
    // does not belong to the new drag.
    if (!m_dragging && m_spring)
        m_spring->stop();
    if (!m_dragging)
        m_springOffset = QPointF();
    m_dragging = true;
    dragChanged(translation);
}

void DraggableTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!m_pressGlobal) {
        // The release that ends a double click is the block's too: passed on,
        // it would reach the canvas as a background click and end the editing
        // the double click has just opened.
        if (m_isFocused || hits(event->position()))
            event->accept();
        else
            event->ignore();
        return;
    }
    event->accept();
    const QPointF translation = event->globalPosition() - *m_pressGlobal;
    // Copied and cleared before dragEnded, whose signal can run host code that calls back into the
    // block.
    const bool dragged = m_dragging;
    m_pressGlobal.reset();
    m_dragging = false;
    if (dragged)
        dragEnded(translation);
}

void DraggableTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressGlobal.reset();
    m_dragging = false;
    // Into the box's own unscaled coordinates.
    const QRectF box = hitArea();
    // Divides by everything that magnifies the box now. At scale 2, a click 60 points from the
    // box's left edge gives 30, which beginEditing turns back into 60.
    const double m = m_block.scale * m_currentScale;
    const QPointF local = (event->position() + QPointF(pos()) - box.topLeft()) / (m > 0 ? m : 1.0);
    beginEditing(local);
}

void DraggableTextView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || m_isFocused || !hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    // Qt reports 120 for one notch. The power makes fine-grained wheels add up: four events of 30
    // multiply to the same factor as one full notch.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0)
        return;
    m_wheelMagnification *= std::pow(keyScaleStep, notches);
    pinchChanged(m_wheelMagnification);
    m_wheelEnd.start();
}

// Turning the wheel has no end event, so a pause on the timer stands in for it. If the editor was
// opened meanwhile, pinchEnded refuses the value and the wheel's change is dropped.
void DraggableTextView::endWheelPinch()
{
    const double magnification = m_wheelMagnification;
    m_wheelMagnification = 1.0;
    pinchEnded(magnification);
}

bool DraggableTextView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        nativeGesture(static_cast<QNativeGestureEvent*>(event));
        return event->isAccepted();
    }
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            touchPinch(pinch);
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void DraggableTextView::touchPinch(QPinchGesture* pinch)
{
    const double magnification = pinch->totalScaleFactor();
    switch (pinch->state()) {
    case Qt::GestureStarted:
    case Qt::GestureUpdated:
        // Compared with what is shown, so small steps add up: from 1.0, a factor of 1.005 is
        // skipped and 1.012 is drawn. The final value is not filtered.
        if (std::abs(magnification - m_currentScale) >= pinchThreshold)
            pinchChanged(magnification);
        break;
    case Qt::GestureFinished:
        pinchEnded(magnification);
        break;
    case Qt::GestureCanceled:
        // A cancelled pinch goes back to the block's own scale without telling the host.
        m_currentScale = 1.0;
        relayout();
        break;
    case Qt::NoGesture:
        break;
    }
}

// Collects a trackpad zoom step by step. The box is tested only until the pinch has begun, since
// the block may shrink away from under the pointer; later steps still belong to it.
void DraggableTextView::nativeGesture(QNativeGestureEvent* event)
{
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        m_nativePinch = false;
        m_nativeMagnification = 1.0;
        event->setAccepted(!m_isFocused && hits(event->position()));
        return;
    case Qt::ZoomNativeGesture:
        if (m_isFocused || (!m_nativePinch && !hits(event->position()))) {
            event->ignore();
            return;
        }
        event->accept();
        if (!m_nativePinch) {
            m_nativePinch = true;
            m_nativeMagnification = 1.0;
        }
        // The platform reports each step's change of magnification.
        m_nativeMagnification += event->value();
        // Steps are added, not multiplied: two of 0.05 lead from 1.0 to 1.1. A step too small to
        // draw still stays in the sum.
        if (std::abs(m_nativeMagnification - m_currentScale) >= pinchThreshold)
            pinchChanged(m_nativeMagnification);
        return;
    case Qt::EndNativeGesture:
        if (!m_nativePinch) {
            event->ignore();
            return;
        }
        event->accept();
        m_nativePinch = false;
        pinchEnded(m_nativeMagnification);
        m_nativeMagnification = 1.0;
        return;
    default:
        event->ignore();
        return;
    }
}

void DraggableTextView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A click shows where the block is already; the keyboard needs the ring.
    // Coming back to the window keeps what it was.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_focusRing = event->reason() != Qt::MouseFocusReason;
    update();
}

void DraggableTextView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Each key press acts as a complete gesture: arrows go through dragEnded and Ctrl with plus or
// minus through pinchEnded, so the clamping and the signals are the same as for the pointer.
// Handled keys return early and do not reach QWidget.
void DraggableTextView::keyPressEvent(QKeyEvent* event)
{
    if (m_isFocused || !m_isEditable) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!m_focusRing) {
        m_focusRing = true;
        update();
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const double step = (mods & Qt::ShiftModifier) ? 10 * keyStep : keyStep;
    switch (event->key()) {
    case Qt::Key_Left:
        dragEnded(QPointF(-step, 0));
        return;
    case Qt::Key_Right:
        dragEnded(QPointF(step, 0));
        return;
    case Qt::Key_Up:
        dragEnded(QPointF(0, -step));
        return;
    case Qt::Key_Down:
        dragEnded(QPointF(0, step));
        return;
    case Qt::Key_Plus:
    // Many layouts have plus on the shifted equals key, so Ctrl with that key works without Shift
    // too.
    case Qt::Key_Equal:
        if (mods & Qt::ControlModifier) {
            pinchEnded(keyScaleStep);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (mods & Qt::ControlModifier) {
            pinchEnded(1.0 / keyScaleStep);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        beginEditing(std::nullopt);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace fw
