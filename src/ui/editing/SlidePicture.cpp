#include "ui/editing/SlidePicture.h"

#include "core/model/Asset.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/rendering/SlideContent.h"
#include "core/rendering/SlidePainter.h"

#include <QPainter>
#include <cmath>

namespace fw {

SlidePicture::SlidePicture(QObject* parent, ImageLoader* loader) : QObject(parent), m_image(this, loader)
{
    connect(&m_image, &LoadedImage::changed, this, &SlidePicture::invalidate);
}

void SlidePicture::setSlide(std::shared_ptr<Slide> slide)
{
    if (slide == m_slide)
        return;
    disconnect(m_storeConnection);
    m_slide = std::move(slide);
    if (m_slide && m_slide->context())
        m_storeConnection = connect(m_slide->context(), &ModelContext::changed, this, &SlidePicture::onStoreChanged);
    invalidate();
}

double SlidePicture::margin()
{
    return std::ceil(SlidePainter::shadowMargin());
}

void SlidePicture::onStoreChanged(const ChangeEvent& event)
{
    if (!m_slide || !event.record || event.kind != ChangeEvent::Kind::Updated)
        return;
    // The order decides where a slide is listed, not what it looks like.
    if (event.record.get() == m_slide.get() && event.property != Property::order)
        invalidate();
    else if (m_slide->asset() && event.record.get() == m_slide->asset().get() && event.property == Property::filename)
        invalidate();
}

void SlidePicture::invalidate()
{
    m_valid = false;
    emit changed();
}

const QImage& SlidePicture::picture(QSizeF frameSize, qreal dpr)
{
    if (m_valid && frameSize == m_drawnFor && dpr == m_drawnDpr)
        return m_picture;
    m_drawnFor = frameSize;
    m_drawnDpr = dpr;
    m_valid = true;
    const double pad = margin();
    const QSize pixels = ((frameSize + QSizeF(2 * pad, 2 * pad)) * dpr).toSize();
    if (!m_slide || pixels.isEmpty()) {
        m_picture = QImage();
        return m_picture;
    }
    if (m_picture.size() != pixels)
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(dpr);
    m_picture.fill(Qt::transparent);

    const QImage* background = nullptr;
    BackgroundKind fallback = SlidePainter::fallbackBackground(*m_slide);
    if (const std::optional<QString> url = m_slide->imageURL()) {
        m_image.setSource(url, (frameSize * dpr).toSize());
        if (m_image.phase() == LoadedImage::Phase::success)
            background = &m_image.image();
    } else {
        m_image.setSource(std::nullopt, {});
    }
    QPainter painter(&m_picture);
    SlidePainter::paintSlide(painter, QRectF(QPointF(pad, pad), frameSize), SlideContent::fromSlide(*m_slide),
                             background, fallback);
    ++m_drawCount;
    return m_picture;
}

} // namespace fw
