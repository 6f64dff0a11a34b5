/*
 * Paints a slide preview from plain values kept in a SlideContent. The constructor or setValues
 * fills them in; each paint then fits the frame to the ratio, asks the image loader for the
 * asset's picture at that size and hands both to SlidePainter. When the loader reports a change
 * the widget repaints, and that paint picks up the finished picture.
 */
#include "ui/editing/LiveSlideThumbnail.h"

#include "core/model/Asset.h"
#include "core/model/ColorHex.h"
#include "core/rendering/SlidePainter.h"

#include <QPainter>
#include <cmath>

namespace fw {

LiveSlideThumbnail::LiveSlideThumbnail(const QString& mainText, const QString& subtitle,
                                       std::shared_ptr<Asset> asset, TextStyle style, AspectRatio aspectRatio,
                                       const QColor& boxColor, QPointF textPos, double textScale,
                                       QPointF subtitlePos, double subtitleScale, QWidget* parent,
                                       ImageLoader* loader)
    : QWidget(parent), m_asset(std::move(asset)), m_aspectRatio(aspectRatio), m_image(this, loader)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_content.text = mainText;
    m_content.subtitle = subtitle;
    m_content.textStyle = style;
    m_content.boxColorHex = hexFromColor(boxColor); // as the generated slide will hold it
    m_content.textPos = textPos;
    m_content.textScale = textScale;
    m_content.subtitlePos = subtitlePos;
    m_content.subtitleScale = subtitleScale;
    // A thumbnail scrolled wholly out of view still counts as isVisible(); only its empty visible
    // region tells that no picture is wanted.
    m_image.setWanted([this] { return isVisible() && !visibleRegion().isEmpty(); });
    connect(&m_image, &LoadedImage::changed, this, qOverload<>(&QWidget::update));
}

void LiveSlideThumbnail::setValues(const SlideContent& content, std::shared_ptr<Asset> asset,
                                   AspectRatio aspectRatio)
{
    m_content = content;
    m_asset = std::move(asset);
    // Of these values only the ratio feeds sizeHint(), so the layout is bothered for that one
    // alone.
    if (aspectRatio != m_aspectRatio) {
        m_aspectRatio = aspectRatio;
        updateGeometry();
    }
    update();
}

QRectF LiveSlideThumbnail::frameRect() const
{
    return SlidePainter::fitFrame(QRectF(rect()), m_aspectRatio);
}

QSize LiveSlideThumbnail::sizeHint() const
{
    const QSizeF units = AspectRatios::units(m_aspectRatio);
    // The width follows from the height: 9:16 gives 120 × 9 / 16 = 67.5, rounded up to 68.
    return QSize(static_cast<int>(std::ceil(120.0 * units.width() / units.height())), 120);
}

void LiveSlideThumbnail::paintEvent(QPaintEvent*)
{
    const QRectF frame = frameRect();
    const QImage* background = nullptr;
    BackgroundKind fallback = BackgroundKind::noAsset;
    if (m_asset) {
        // Requested at each paint in device pixels, so a new size or screen density is followed:
        // 67.5 × 120 at a ratio of 2 asks for 135 × 240.
        m_image.setSource(m_asset->fileURL(), (frame.size() * devicePixelRatioF()).toSize());
        if (m_image.phase() == LoadedImage::Phase::success)
            background = &m_image.image();
        fallback = BackgroundKind::placeholder;
    }
    QPainter p(this);
    SlidePainter::paintSlide(p, frame, m_content, background, fallback);
}

} // namespace fw
