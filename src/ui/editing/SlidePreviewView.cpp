/*
 * Paints a slide straight from its record, in a frame fitted into the widget. A paint without a
 * preloaded image hands the slide's image address and size to m_image, whose changed signal asks
 * for the next paint. Store events and setters also end in update(), and no drawn picture is kept
 * between paints.
 */
#include "ui/editing/SlidePreviewView.h"

#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/rendering/SlidePainter.h"

#include <QPainter>

namespace fw {

SlidePreviewView::SlidePreviewView(QWidget* parent, ImageLoader* loader) : QWidget(parent), m_image(this, loader)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_image.setWanted([this] { return isVisible() && !visibleRegion().isEmpty(); });
    connect(&m_image, &LoadedImage::changed, this, qOverload<>(&QWidget::update));
}

SlidePreviewView::SlidePreviewView(std::shared_ptr<Slide> slide, AspectRatio aspectRatio, QWidget* parent)
    : SlidePreviewView(parent)
{
    m_aspectRatio = aspectRatio;
    setSlide(std::move(slide));
}

void SlidePreviewView::setSlide(std::shared_ptr<Slide> slide)
{
    if (slide == m_slide)
        return;
    // Otherwise the former slide's store would go on calling onStoreChanged.
    disconnect(m_storeConnection);
    m_slide = std::move(slide);
    if (m_slide && m_slide->context())
        m_storeConnection =
            connect(m_slide->context(), &ModelContext::changed, this, &SlidePreviewView::onStoreChanged);
    update();
}

void SlidePreviewView::setAspectRatio(AspectRatio ratio)
{
    if (ratio == m_aspectRatio)
        return;
    m_aspectRatio = ratio;
    // sizeHint depends on the ratio, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SlidePreviewView::setPreloadedImage(const QImage& image)
{
    m_preloaded = image;
    update();
}

QRectF SlidePreviewView::frameRect() const
{
    return SlidePainter::fitFrame(QRectF(rect()), m_aspectRatio);
}

QSize SlidePreviewView::sizeHint() const
{
    const QSizeF units = AspectRatios::units(m_aspectRatio);
    // Scales the ratio to a height of 200: units of 9 by 16 become 112.5 by 200, rounded to 113 by
    // 200.
    return (units * (200.0 / units.height())).toSize();
}

void SlidePreviewView::onStoreChanged(const ChangeEvent& event)
{
    if (!m_slide || !event.record)
        return;
    if (event.record.get() == m_slide.get() ||
        (m_slide->asset() && event.record.get() == m_slide->asset().get()))
        update();
}

void SlidePreviewView::paintEvent(QPaintEvent*)
{
    if (!m_slide)
        return;
    const QRectF frame = frameRect();
    const QImage* background = nullptr;
    BackgroundKind fallback = BackgroundKind::systemGray;
    // A preloaded image wins and no load is requested. The placeholder is only for a slide that
    // has an image address; one without it falls back to gray.
    if (!m_preloaded.isNull()) {
        background = &m_preloaded;
    } else if (const std::optional<QString> url = m_slide->imageURL()) {
        // The size is in device pixels: a 180 by 320 frame at a ratio of 2 asks for 360 by 640.
        m_image.setSource(url, (frame.size() * devicePixelRatioF()).toSize());
        if (m_image.phase() == LoadedImage::Phase::success)
            background = &m_image.image();
        fallback = BackgroundKind::placeholder;
    }
    QPainter p(this);
    SlidePainter::paintSlide(p, frame, SlideContent::fromSlide(*m_slide), background, fallback);
}

} // namespace fw
