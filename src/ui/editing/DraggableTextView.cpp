#include "ui/editing/DraggableTextView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace fw {

DraggableTextView::DraggableTextView(const TextBlock& block, bool isEditable, QWidget* container)
    : QWidget(container), m_block(block), m_isEditable(isEditable)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(block.isSubtitle ? QStringLiteral("subtitleBlock") : QStringLiteral("mainTextBlock"));
    setAccessibleName(block.isSubtitle ? tr("Subtitle") : tr("Main text"));
    if (container)
        container->installEventFilter(this);
    relayout();
}

bool DraggableTextView::eventFilter(QObject* watched, QEvent* event)
{
    // The widget is cut to the container, so it follows the container's size.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void DraggableTextView::setText(const QString& text)
{
    if (text == m_block.text)
        return;
    m_block.text = text;
    relayout();
}

void DraggableTextView::setStyle(TextStyle style)
{
    if (style == m_block.style)
        return;
    m_block.style = style;
    relayout();
}

void DraggableTextView::setIsSubtitle(bool isSubtitle)
{
    if (isSubtitle == m_block.isSubtitle)
        return;
    m_block.isSubtitle = isSubtitle;
    relayout();
}

void DraggableTextView::setPosition(QPointF position)
{
    if (position == m_block.position)
        return;
    m_block.position = position;
    relayout();
}

void DraggableTextView::setScale(double scale)
{
    if (scale == m_block.scale)
        return;
    m_block.scale = scale;
    relayout();
}

void DraggableTextView::setContainerSize(QSizeF size)
{
    if (size == m_block.containerSize)
        return;
    m_block.containerSize = size;
    relayout();
}

void DraggableTextView::setBoxColor(const QColor& color)
{
    if (color == m_block.boxColor)
        return;
    m_block.boxColor = color;
    update();
}

void DraggableTextView::setEditable(bool editable)
{
    m_isEditable = editable;
    if (!editable)
        endEditing();
}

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
    QPointF p = m_block.position;
    if (c.width() > 0)
        p.setX(std::clamp((p.x() * c.width() + translation.x()) / c.width(), 0.0, 1.0));
    if (c.height() > 0)
        p.setY(std::clamp((p.y() * c.height() + translation.y()) / c.height(), 0.0, 1.0));
    m_dragOffset = QPointF();
    relayout();
    emit positionEdited(p);
}

void DraggableTextView::pinchChanged(double magnification)
{
    if (m_isFocused)
        return;
    m_currentScale = magnification;
    relayout();
}

void DraggableTextView::pinchEnded(double magnification)
{
    if (m_isFocused)
        return;
    const double s = m_block.scale * magnification;
    m_currentScale = 1.0;
    relayout();
    emit scaleEdited(s);
}

void DraggableTextView::beginEditing(QPointF point)
{
    if (!m_isEditable)
        return;
    m_clickLocation = point;
    if (!m_isFocused) {
        m_isFocused = true;
        emit focusChanged(true);
    }
}

void DraggableTextView::endEditing()
{
    if (!m_isFocused)
        return;
    m_isFocused = false;
    emit focusChanged(false);
}

void DraggableTextView::editorTextChanged(const QString& text)
{
    if (m_isFocused)
        emit textEdited(text);
}

QRectF DraggableTextView::hitArea() const
{
    return TextBlockPainter::boxRect(m_block, m_currentScale, m_dragOffset);
}

void DraggableTextView::relayout()
{
    QRect bounds = TextBlockPainter::paintBounds(m_block, m_currentScale, m_dragOffset).toAlignedRect();
    // The container clips its children anyway; a hugely magnified block
    // stays a widget no larger than the container.
    if (parentWidget())
        bounds &= parentWidget()->rect();
    if (bounds != geometry())
        setGeometry(bounds);
    update();
}

bool DraggableTextView::hits(QPointF widgetPoint) const
{
    return hitArea().contains(widgetPoint + QPointF(pos()));
}

void DraggableTextView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRect(event->rect()); // the painter then renders only what is exposed
    p.translate(-QPointF(pos()));
    TextBlockPainter::paint(p, m_block, m_currentScale, m_dragOffset);
}

void DraggableTextView::mousePressEvent(QMouseEvent* event)
{
    // Outside the box the click belongs to the container.
    if (!hits(event->position()))
        event->ignore();
    else
        event->accept();
}

void DraggableTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    // Into the box's own unscaled coordinates.
    const QRectF box = hitArea();
    const double m = m_block.scale * m_currentScale;
    const QPointF local = (event->position() + QPointF(pos()) - box.topLeft()) / (m > 0 ? m : 1.0);
    beginEditing(local);
}

} // namespace fw
