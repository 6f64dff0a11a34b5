/*
 * Shows one slide as an editable card and carries values between the text blocks, the local copies
 * in SlideLocalEdits and the stored Slide. A block's edit signal updates the local copy and the
 * block; a write-back, delayed or queued, later puts the copies into the slide. Changes made to
 * the slide elsewhere come in through onStoreChanged and pass through the same setters. The card
 * is painted from two cached images: refit() makes both anew when the fitted rectangle changes,
 * and a new picture remakes only the background.
 */
#include "ui/editing/SlideCanvasView.h"

#include "core/model/AspectRatio.h"
#include "core/model/ColorHex.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SlidePainter.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/LoadedImageView.h"
#include "ui/editing/ClearFirstResponder.h"
#include "ui/editing/DraggableTextView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace fw {

void SlideLocalEdits::commit()
{
    // Covers all the setters below, so that onStoreChanged can tell the change signals they cause
    // from changes made elsewhere.
    committing = true;
    Slide& s = *slide;
    if (s.text() != text)
        s.setText(text);
    if (s.subtitle() != subtitle)
        s.setSubtitle(subtitle);
    // An exact comparison is enough: a coordinate nobody moved is still the very value copied from
    // the record. With no differences no setter runs, so a repeated write-back has no effect.
    if (s.textX() != textPos.x())
        s.setTextX(textPos.x());
    if (s.textY() != textPos.y())
        s.setTextY(textPos.y());
    if (s.textScale() != textScale)
        s.setTextScale(textScale);
    if (s.subtitleX() != subtitlePos.x())
        s.setSubtitleX(subtitlePos.x());
    if (s.subtitleY() != subtitlePos.y())
        s.setSubtitleY(subtitlePos.y());
    if (s.subtitleScale() != subtitleScale)
        s.setSubtitleScale(subtitleScale);
    committing = false;
}

SlideCanvasView* makeSlideCanvas(const std::shared_ptr<Slide>& slide, const std::shared_ptr<Slideshow>& slideshow,
                                 QWidget* parent, ImageLoader* loader)
{
    return new SlideCanvasView(slide, slideshow, parent, loader);
}

SlideCanvasView::SlideCanvasView(const std::shared_ptr<Slide>& slide, const std::shared_ptr<Slideshow>& slideshow,
                                 QWidget* parent, ImageLoader* loader)
    : QWidget(parent), m_edits(std::make_shared<SlideLocalEdits>()), m_slideshow(slideshow),
      m_surface(new QWidget(this)), m_image(this, loader)
{
    setObjectName(QStringLiteral("slideCanvasView"));
    // The copies must be filled before makeBlock(), which reads them. The blocks begin with an
    // empty container, as m_canvasRect is not set yet; refit() at the end gives them their size
    // and clip.
    m_edits->slide = slide;
    m_edits->text = slide->text();
    m_edits->subtitle = slide->subtitle();
    m_edits->textPos = QPointF(slide->textX(), slide->textY());
    m_edits->textScale = slide->textScale();
    m_edits->subtitlePos = QPointF(slide->subtitleX(), slide->subtitleY());
    m_edits->subtitleScale = slide->subtitleScale();

    m_surface->setObjectName(QStringLiteral("slideCanvas"));
    m_surface->setAccessibleName(tr("Slide canvas"));
    // Clicks on the surface are handled in eventFilter(); a mouse event that a text block accepts
    // does not travel up to it.
    m_surface->installEventFilter(this);

    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(commitDelayMs);
    m_commitTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    connect(&m_commitTimer, &QTimer::timeout, this, &SlideCanvasView::commitOnMain);
    m_image.setWanted([this] { return isVisible(); });
    connect(&m_image, &LoadedImage::changed, this, &SlideCanvasView::renderBackground);

    m_mainText = makeBlock(false);
    if (!m_edits->subtitle.isEmpty())
        m_subtitle = makeBlock(true);
    if (slide->context())
        connect(slide->context(), &ModelContext::changed, this, &SlideCanvasView::onStoreChanged);
    refit();
}

SlideCanvasView::~SlideCanvasView()
{
    // The write-back of a canvas that goes away; a delayed one still pending
    // would find nothing left to write, so it goes with the canvas.
    m_commitTimer.stop();
    // Queued with its own hold on the local copies, so it still runs after this object is gone.
    commitOnMain();
    // Deleted here, while the members still exist. Left to the QWidget destructor, the blocks
    // could signal an object whose own part is already destroyed; disconnecting first also
    // silences what they emit while being deleted.
    for (DraggableTextView* block : {m_mainText, m_subtitle})
        if (block) {
            block->disconnect(this);
            delete block;
        }
}

QSizeF SlideCanvasView::fittedSize(QSizeF offered, std::optional<AspectRatio> ratio)
{
    const QSizeF parts = AspectRatios::units(ratio.value_or(AspectRatio::tiktok));
    const double r = parts.width() / parts.height();
    // Below 60 points the room would turn negative; it is held at 0 and the card becomes empty.
    const double w = std::max(0.0, offered.width() - 2 * margin);
    const double h = std::max(0.0, offered.height() - 2 * margin);
    // For 9:16 an offer of 460 × 700 leaves 400 × 640; 640 × 0.5625 = 360 fits, so the card is 360
    // × 640. An offer of 260 × 700 leaves a width of 200, less than 360, so the card is 200 ×
    // 355.6.
    if (h * r <= w)
        return QSizeF(h * r, h);
    return QSizeF(w, w / r);
}

DraggableTextView* SlideCanvasView::makeBlock(bool isSubtitle)
{
    // Style and box colour come from the record, the rest from the local copies. A subtitle block
    // made again therefore returns to its last position and scale, even when these are not written
    // back yet.
    const Slide& s = *m_edits->slide;
    TextBlock b;
    b.text = isSubtitle ? m_edits->subtitle : m_edits->text;
    b.style = s.textStyle();
    b.isSubtitle = isSubtitle;
    b.position = isSubtitle ? m_edits->subtitlePos : m_edits->textPos;
    b.scale = isSubtitle ? m_edits->subtitleScale : m_edits->textScale;
    b.containerSize = m_canvasRect.size();
    b.boxColor = colorFromHex(s.boxColorHex());
    auto* view = new DraggableTextView(b, true, m_surface);
    view->setContainerClip(ContinuousCorners::roundedRect(QRectF(QPointF(), m_canvasRect.size()), cornerRadius));
    if (isSubtitle) {
        connect(view, &DraggableTextView::textEdited, this, &SlideCanvasView::setLocalSubtitle);
        connect(view, &DraggableTextView::positionEdited, this, &SlideCanvasView::setLocalSubtitlePos);
        connect(view, &DraggableTextView::scaleEdited, this, &SlideCanvasView::setLocalSubtitleScale);
    } else {
        connect(view, &DraggableTextView::textEdited, this, &SlideCanvasView::setLocalText);
        connect(view, &DraggableTextView::positionEdited, this, &SlideCanvasView::setLocalTextPos);
        connect(view, &DraggableTextView::scaleEdited, this, &SlideCanvasView::setLocalTextScale);
    }
    // A child made after its parent is on screen stays hidden until shown, as happens when a
    // subtitle appears later.
    view->show();
    return view;
}

void SlideCanvasView::showSubtitleBlock(bool shown)
{
    if (shown == (m_subtitle != nullptr))
        return;
    if (shown) {
        m_subtitle = makeBlock(true);
        return;
    }
    // Removed at once, its editor with it; it may be reporting a keystroke.
    DraggableTextView* block = m_subtitle;
    // Cleared first, so that the setters skip the block from now on. It is disconnected before
    // hiding, so nothing it still emits reaches the local copies, and deleteLater frees it only
    // after the signal that may have led here has returned.
    m_subtitle = nullptr;
    block->disconnect(this);
    block->hide();
    block->deleteLater();
}

void SlideCanvasView::setLocalText(const QString& text)
{
    // Typing schedules nothing: the text goes with the next write-back.
    m_edits->text = text;
    m_mainText->setText(text);
}

void SlideCanvasView::setLocalSubtitle(const QString& subtitle)
{
    // Stored before the block is shown or removed, because makeBlock() takes its text from here.
    // Deleting the last character removes the block.
    m_edits->subtitle = subtitle;
    showSubtitleBlock(!subtitle.isEmpty());
    if (m_subtitle)
        m_subtitle->setText(subtitle);
}

void SlideCanvasView::setLocalTextPos(QPointF pos)
{
    // An equal value stops here, so a position echoed by the block or the store neither goes round
    // again nor restarts the timer.
    if (pos == m_edits->textPos)
        return;
    m_edits->textPos = pos;
    m_mainText->setPosition(pos);
    scheduleCommit();
}

void SlideCanvasView::setLocalTextScale(double scale)
{
    if (scale == m_edits->textScale)
        return;
    m_edits->textScale = scale;
    m_mainText->setScale(scale);
    scheduleCommit();
}

void SlideCanvasView::setLocalSubtitlePos(QPointF pos)
{
    if (pos == m_edits->subtitlePos)
        return;
    m_edits->subtitlePos = pos;
    // Without a block the value is only remembered; makeBlock() applies it when the subtitle
    // returns.
    if (m_subtitle)
        m_subtitle->setPosition(pos);
    scheduleCommit();
}

void SlideCanvasView::setLocalSubtitleScale(double scale)
{
    if (scale == m_edits->subtitleScale)
        return;
    m_edits->subtitleScale = scale;
    if (m_subtitle)
        m_subtitle->setScale(scale);
    scheduleCommit();
}

void SlideCanvasView::syncLocalText(const QString& text)
{
    // setLocalText() does not compare, so the equal text is held back here and the block is left
    // alone.
    if (text != m_edits->text)
        setLocalText(text);
}

void SlideCanvasView::syncLocalSubtitle(const QString& subtitle)
{
    if (subtitle != m_edits->subtitle)
        setLocalSubtitle(subtitle);
}

void SlideCanvasView::scheduleCommit()
{
    // Moves at 0, 200 and 400 ms therefore lead to one write-back, at about 900 ms.
    m_commitTimer.start(); // a restart cancels the pending one
}

void SlideCanvasView::commitOnMain()
{
    // The queued call holds the shared copies and not the canvas, and the application object is
    // its context, so deleting the canvas does not cancel it. It reads the values when it runs, so
    // edits made after posting are written too.
    const std::shared_ptr<SlideLocalEdits> edits = m_edits;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [edits] { edits->commit(); }, Qt::QueuedConnection);
}

void SlideCanvasView::commitLocalEdits()
{
    // Writes at once instead of through the queue. A running timer is left as it is; without
    // further edits it finds nothing to write.
    m_edits->commit();
}

void SlideCanvasView::finishEditing()
{
    // Queued in this order: the write-back runs before editing ends, and the
    // editor has already put every keystroke into the local text.
    commitOnMain();
    postClearFirstResponder();
}

void SlideCanvasView::onStoreChanged(const ChangeEvent& event)
{
    if (event.kind != ChangeEvent::Kind::Updated || !event.record)
        return;
    const Slide& s = *m_edits->slide;
    if (event.record.get() != &s) {
        // A new ratio of the slideshow changes the card's shape; other records do not concern this
        // canvas.
        if (event.record == m_slideshow && event.property == Property::aspectRatio)
            refit();
        return;
    }
    // Style, box colour and image have no local copy to protect, so they are handled before the
    // committing test and are followed even during a write-back.
    switch (event.property) {
    case Property::textStyle:
    case Property::boxColorHex:
        refreshStyle();
        return;
    case Property::imageFilename:
    case Property::asset:
        renderBackground();
        return;
    default:
        break;
    }
    // The canvas's own writes come back equal; the fields written later in
    // the same write-back must not be overtaken by the record's older ones.
    if (m_edits->committing)
        return;
    switch (event.property) {
    case Property::text:
        syncLocalText(s.text());
        break;
    case Property::subtitle:
        syncLocalSubtitle(s.subtitle());
        break;
    case Property::textX:
    case Property::textY:
        // The whole point is read from the record, so a local move not yet written gives way to
        // it. The setter also starts the delayed write-back, which finds these fields equal unless
        // they are moved again.
        setLocalTextPos(QPointF(s.textX(), s.textY()));
        break;
    case Property::textScale:
        setLocalTextScale(s.textScale());
        break;
    case Property::subtitleX:
    case Property::subtitleY:
        setLocalSubtitlePos(QPointF(s.subtitleX(), s.subtitleY()));
        break;
    case Property::subtitleScale:
        setLocalSubtitleScale(s.subtitleScale());
        break;
    default:
        break;
    }
}

void SlideCanvasView::refreshStyle()
{
    const Slide& s = *m_edits->slide;
    const QColor box = colorFromHex(s.boxColorHex());
    for (DraggableTextView* block : {m_mainText, m_subtitle})
        if (block) {
            block->setStyle(s.textStyle());
            block->setBoxColor(box);
        }
}

void SlideCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refit();
}

void SlideCanvasView::refit()
{
    const QSizeF size = fittedSize(QSizeF(this->size()), m_slideshow ? m_slideshow->aspectRatio() : std::nullopt);
    // Whole points at the top-left, so the blocks and the picture line up.
    const QPointF topLeft(std::floor((width() - size.width()) / 2.0), std::floor((height() - size.height()) / 2.0));
    const QRectF rect(topLeft, size);
    // The null test lets the first call through, and also a call after an empty card, which leaves
    // no background.
    if (rect == m_canvasRect && !m_background.isNull())
        return;
    m_canvasRect = rect;
    // Widgets have whole sizes, so the surface is rounded up: a height of 355.6 becomes 356 and
    // the last partial row stays inside. The blocks and the clip below keep the exact size.
    m_surface->setGeometry(QRect(topLeft.toPoint(), QSize(static_cast<int>(std::ceil(size.width())),
                                                          static_cast<int>(std::ceil(size.height())))));
    const QPainterPath clip = ContinuousCorners::roundedRect(QRectF(QPointF(), size), cornerRadius);
    for (DraggableTextView* block : {m_mainText, m_subtitle})
        if (block) {
            block->setContainerSize(size);
            block->setContainerClip(clip);
        }
    // The shadow depends on the card's size and not on its picture, so renderBackground() can run
    // alone when only the image changes.
    renderShadow();
    renderBackground();
}

void SlideCanvasView::renderBackground()
{
    const double dpr = devicePixelRatioF();
    const QSizeF size = m_canvasRect.size();
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)), static_cast<int>(std::ceil(size.height() * dpr)));
    if (pixels.isEmpty()) {
        m_background = QImage();
        update();
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the clearing also gives the corners a transparent
    // ground.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.scale(dpr, dpr);
        const QRectF frame(QPointF(), size);
        if (const std::optional<QString> url = m_edits->slide->imageURL()) {
            // Decoded once, at the card's size in pixels, off the main thread.
            m_image.setSource(url, pixels);
            // Until the picture for this very path is ready the placeholder is drawn.
            // LoadedImage::changed then calls this method again, and that run draws the picture.
            if (m_image.phase() == LoadedImage::Phase::success && m_image.path() == url)
                LoadedImageView::resizableLoadedImage(p, frame, m_image.image());
            else
                LoadedImageView::grayImagePlaceholder(p, frame);
        } else {
            p.fillRect(frame, SystemColors::systemGray());
        }
        QPainterPath outside;
        // The corners are cut by erasing all that lies outside the rounded shape. The extra point
        // on each side keeps the outer edge of the erased area off the image, where smoothing
        // could leave a faint rim.
        outside.addRect(frame.adjusted(-1, -1, 1, 1));
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.fillPath(outside.subtracted(ContinuousCorners::roundedRect(frame, cornerRadius)), Qt::black);
    }
    // Set only after painting: a painter on an image with a device pixel ratio scales by itself,
    // which would double the p.scale() above.
    image.setDevicePixelRatio(dpr);
    m_background = image;
    update();
}

void SlideCanvasView::renderShadow()
{
    const double dpr = devicePixelRatioF();
    const QSizeF size = m_canvasRect.size();
    // A blur fades to almost nothing three sigmas out, so this border holds the whole shadow. With
    // a reach of 45, a 360 × 640 card needs 450 × 740: 90 more each way, and 10 in height for the
    // downward offset.
    const double reach = std::ceil(3 * ShadowEffect::sigmaForRadius(shadowRadius));
    const QSizeF area(size.width() + 2 * reach, size.height() + 2 * reach + shadowOffsetY);
    const QSize pixels(static_cast<int>(std::ceil(area.width() * dpr)), static_cast<int>(std::ceil(area.height() * dpr)));
    // Dropped before the size test, so a card that became empty keeps no old shadow.
    m_shadow = QImage();
    if (size.isEmpty() || pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF card(QPointF(reach, reach), size);
    const QPainterPath rounded = ContinuousCorners::roundedRect(card, cornerRadius);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(rounded, Qt::black);
    }
    QColor shadow(Qt::black);
    shadow.setAlphaF(static_cast<float>(shadowOpacity));
    // Sigma and offset are multiplied into pixels, since the image carries no device pixel ratio
    // yet.
    ShadowEffect::castShadow(image, shadow, ShadowEffect::sigmaForRadius(shadowRadius) * dpr,
                             QPointF(0, shadowOffsetY * dpr));
    {
        // Only the shadow stays: the card itself is drawn over it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.fillPath(rounded, Qt::black);
    }
    image.setDevicePixelRatio(dpr);
    m_shadow = image;
    // The card lies at (reach, reach) inside the image, so moving back by that much puts the
    // shadow in line with it. A card at (50, 30) with a reach of 45 gives (5, -15); the widget's
    // edge cuts off the rest.
    m_shadowOrigin = m_canvasRect.topLeft() - QPointF(reach, reach);
}

void SlideCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    // The shadow goes down first and the card over its cleared middle. Both images are ready-made,
    // so a repaint caused by a moving block renders nothing anew.
    if (!m_shadow.isNull())
        p.drawImage(m_shadowOrigin, m_shadow);
    if (!m_background.isNull())
        p.drawImage(m_canvasRect.topLeft(), m_background);
}

bool SlideCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A left press is taken here but starts nothing; the release decides. Other buttons go on
        // as usual.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A single click on the background.
        if (m_surface->rect().contains(mouse->position().toPoint()))
            finishEditing();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace fw
