/*
 * Turns a slide's values and an optional picture into pixels. The render calls all end in
 * renderInto, which paints the background, the main text and the subtitle into a premultiplied
 * image, erases the corners and last adds the shadow beneath. That order matters, since the shadow
 * is cast by the alpha the earlier steps leave. paintSlide does this on a temporary layer with
 * room for the shadow and draws the layer on the caller's painter; renderSlideInto works directly
 * on its target, where the frame starts at pixel 0.
 */
#include "core/rendering/SlidePainter.h"

#include "core/model/Slide.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/DevicePixels.h"
#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SystemColors.h"
#include "core/rendering/TextBlockPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

namespace fw {
namespace {

// The alpha chosen here also steers the shadow: renderInto takes the fill as opaque only at alpha
// 255, and passes a lower alpha, such as 51 for the 20 % grey, to fillUnder.
QColor fallbackColor(BackgroundKind kind)
{
    switch (kind) {
    case BackgroundKind::placeholder:
        return SystemColors::placeholderGray();
    case BackgroundKind::systemGray:
        return SystemColors::systemGray();
    case BackgroundKind::noAsset:
        return SystemColors::systemGray(0.3);
    }
    return SystemColors::systemGray();
}

// Draws the slide with its frame's top-left corner at `origin` (pixels of
// `target`) and `ps` pixels per point, then its shadow beneath it.
void renderInto(QImage& target, QPointF origin, double ps, const QSizeF& frame, const SlideContent& content,
                const QImage* background, BackgroundKind fallback, TextLayerCache* cache)
{
    const QRectF local(QPointF(0, 0), frame);
    bool opaque = false;
    bool uniform = false; // the background is one colour
    QRegion textArea;     // device pixels the text may cover
    {
        // This block ends the painter before the shadow code reads and writes the same image.
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.translate(origin);
        p.scale(ps, ps);
        p.setClipRect(local);
        if (background && !background->isNull()) {
            // The scaled picture may be larger than the frame; the clip set above cuts the
            // overflow.
            p.drawImage(SlidePainter::fillRect(background->size(), local), *background);
            // Goes by the image's format, not its pixels: a picture with an alpha channel counts
            // as see-through even if every pixel is opaque, and then takes the whole-image shadow
            // below.
            opaque = !background->hasAlphaChannel();
        } else {
            const QColor fill = fallbackColor(fallback);
            p.fillRect(local, fill);
            opaque = fill.alpha() == 255;
            uniform = true;
        }
        // In pixels, how far a text pixel can influence the shadow: at 2 pixels per point, 7
        // points give 14. Text bounds grow by this much, so that outside them the shadow is even.
        const int reach = static_cast<int>(std::ceil(SlidePainter::shadowMargin() * ps));
        // Only a see-through even fill needs to know where the text lies.
        auto addTextArea = [&](const TextBlock& block) {
            if (opaque || !uniform)
                return;
            textArea += p.deviceTransform()
                            .mapRect(TextBlockPainter::paintBounds(block))
                            .toAlignedRect()
                            .adjusted(-reach, -reach, reach, reach);
        };

        TextBlock main;
        main.text = content.text;
        main.style = content.textStyle;
        main.position = content.textPos;
        main.scale = content.textScale;
        main.containerSize = frame;
        main.boxColor = content.boxColor();
        TextBlockPainter::paint(p, main, 1.0, QPointF(), cache);
        addTextArea(main);
        if (!content.subtitle.isEmpty()) {
            // The subtitle starts as a copy of the main block, so it shares style, box colour and
            // container; only its text, position, scale and subtitle flag differ.
            TextBlock sub = main;
            sub.text = content.subtitle;
            sub.isSubtitle = true;
            sub.position = content.subtitlePos;
            sub.scale = content.subtitleScale;
            TextBlockPainter::paint(p, sub, 1.0, QPointF(), cache);
            addTextArea(sub);
        }

        // Rounded corners: clear what lies outside the rounded outline.
        p.setClipping(false);
        QPainterPath square;
        square.addRect(local);
        const QPainterPath rounded = ContinuousCorners::roundedRect(local, SlidePainter::cornerRadius);
        // DestinationOut removes what is already there in proportion to the source's alpha, so the
        // black never shows and the curve's antialiased edge pixels are cleared only partly.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.fillPath(square.subtracted(rounded), Qt::black);
    }

    QColor shadow(Qt::black);
    shadow.setAlphaF(static_cast<float>(SlidePainter::shadowOpacity));
    const double sigma = ShadowEffect::sigmaForRadius(SlidePainter::shadowRadius) * ps;
    // A picture with alpha can vary anywhere, so no part of its shadow can be skipped or filled
    // evenly.
    if (!opaque && !uniform) {
        ShadowEffect::castShadow(target, shadow, sigma, QPointF());
        return;
    }
    // The shadow is worked out only where it can show or vary: an opaque
    // frame hides it inside; over a see-through grey, near the outline and
    // around the text, and a uniform grey casts it evenly elsewhere.
    const int band =
        static_cast<int>(std::ceil((SlidePainter::cornerRadius + SlidePainter::shadowMargin() + 1.0) * ps));
    const QRect px = QRectF(origin, frame * ps).toAlignedRect();
    const QRect all = target.rect();
    // Beyond this band neither the rounded corners nor the outline affect the shadow. The band is
    // 8 + 7 + 1 = 16 points, so at 2 pixels per point a 400 × 300 frame keeps an inner area of 336
    // × 236.
    const QRect inner = px.adjusted(band, band, -band, -band);
    if (inner.isEmpty()) {
        ShadowEffect::castShadow(target, shadow, sigma, QPointF());
        return;
    }
    if (opaque) {
        // Over an opaque picture only the pixels outside the frame and the
        // rounded corners can show a shadow.
        const QRectF exact(origin, frame * ps);
        // Only pixels lying wholly inside the frame: edges from 10.3 to 110.7 give columns 11 to
        // 109. The second point is inclusive, hence the - 1. Partly covered edge pixels stay
        // outside and get their shadow.
        const QRect covered(QPoint(static_cast<int>(std::ceil(exact.left())), static_cast<int>(std::ceil(exact.top()))),
                            QPoint(static_cast<int>(std::floor(exact.right())) - 1,
                                   static_cast<int>(std::floor(exact.bottom())) - 1));
        // Continuous corners reach about 1.53 radii along each edge.
        const int c = std::min(static_cast<int>(std::ceil(1.6 * SlidePainter::cornerRadius * ps)) + 2,
                               std::min(covered.width(), covered.height()) / 2);
        // When the frame fills the target exactly this region is empty, and the four corner
        // squares are all that is computed.
        QRegion outside = QRegion(all) - QRegion(covered);
        std::vector<QRect> regions(outside.begin(), outside.end());
        // The squares are at most half of the covered area in each direction, so they never
        // overlap and no pixel is shaded twice. At 2 pixels per point each is ceil(25.6) + 2 = 28
        // pixels wide.
        if (c > 0)
            for (const QPoint corner : {covered.topLeft(), QPoint(covered.right() - c + 1, covered.top()),
                                        QPoint(covered.left(), covered.bottom() - c + 1),
                                        QPoint(covered.right() - c + 1, covered.bottom() - c + 1)})
                regions.push_back(QRect(corner, QSize(c, c)));
        ShadowEffect::castShadow(target, shadow, sigma, QPointF(), regions);
        return;
    }
    // Four strips surround the inner area without overlapping: top and bottom take the full width,
    // left and right only the inner rows. QRect's bottom() and right() are the last pixels inside,
    // hence the + 1 on the far sides.
    const QRect top(all.left(), all.top(), all.width(), inner.top() - all.top());
    const QRect bottom(all.left(), inner.bottom() + 1, all.width(), all.bottom() - inner.bottom());
    const QRect left(all.left(), inner.top(), inner.left() - all.left(), inner.height());
    const QRect right(inner.right() + 1, inner.top(), all.right() - inner.right(), inner.height());
    std::vector<QRect> regions;
    for (const QRect& r : {top, bottom, left, right})
        if (!r.isEmpty())
            regions.push_back(r);
    // One call for all regions: each reads the slide as drawn, not the
    // shadow another region has already laid down.
    const QRegion nearText = textArea & QRegion(inner);
    for (const QRect& r : nearText)
        regions.push_back(r);
    ShadowEffect::castShadow(target, shadow, sigma, QPointF(), regions);
    // This must follow castShadow: a shadow filled in first would raise the alpha that the blur
    // reads near the text. Here the content is the bare fill, so its alpha alone gives the result.
    for (const QRect& r : QRegion(inner) - nearText)
        ShadowEffect::fillUnder(target, shadow, fallbackColor(fallback).alpha(), r);
}

} // namespace

QRectF SlidePainter::fitFrame(const QRectF& offered, AspectRatio ratio)
{
    const QSizeF units = AspectRatios::units(ratio);
    // An empty or negative offer gives a zero-sized frame at its centre, which paintSlide then
    // skips.
    if (offered.width() <= 0 || offered.height() <= 0)
        return QRectF(offered.center(), QSizeF(0, 0));
    // The tighter direction decides. Units of 3 × 4 offered 300 × 300 give min(100, 75) = 75, so a
    // frame of 225 × 300.
    const double s = std::min(offered.width() / units.width(), offered.height() / units.height());
    const QSizeF size = units * s;
    return QRectF(offered.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

QRectF SlidePainter::fillRect(const QSizeF& imageSize, const QRectF& frame)
{
    if (imageSize.isEmpty())
        return frame;
    // The larger factor leaves no gap: a 400 × 300 image in a 300 × 300 frame gets max(0.75, 1) =
    // 1 and sticks out 50 on the left and right.
    const double s = std::max(frame.width() / imageSize.width(), frame.height() / imageSize.height());
    const QSizeF size = imageSize * s;
    return QRectF(frame.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

double SlidePainter::shadowMargin()
{
    // Three deviations hold nearly all of a Gaussian, and one point is added: 3 × 2 + 1 = 7.
    return 3.0 * ShadowEffect::sigmaForRadius(shadowRadius) + 1.0;
}

void SlidePainter::paintSlide(QPainter& painter, const QRectF& frame, const SlideContent& content,
                              const QImage* background, BackgroundKind fallback)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    const QTransform toDevice = painter.deviceTransform();
    const double ps = DevicePixels::scale(painter);
    // Written as a negation so that NaN is rejected too.
    if (!(ps > 0))
        return;
    const QPointF topLeft = toDevice.map(frame.topLeft());
    const int margin = static_cast<int>(std::ceil(shadowMargin() * ps));
    // The layer starts on a whole device pixel, and the fraction is passed to renderInto as part
    // of the origin. With the corner at 10.4 and a margin of 7, ox is 3 and the frame starts at
    // 7.4 in the layer. The 2 spare pixels in the size cover this shift and the rounding.
    const int ox = static_cast<int>(std::floor(topLeft.x())) - margin;
    const int oy = static_cast<int>(std::floor(topLeft.y())) - margin;
    const int w = static_cast<int>(std::ceil(frame.width() * ps)) + 2 * margin + 2;
    const int h = static_cast<int>(std::ceil(frame.height() * ps)) + 2 * margin + 2;

    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    renderInto(layer, topLeft - QPointF(ox, oy), ps, frame.size(), content, background, fallback, nullptr);

    DevicePixels::draw(painter, QPoint(ox, oy), layer);
}

void SlidePainter::renderSlideInto(QImage& target, const QSizeF& frame, double scale, const SlideContent& content,
                                   const QImage* background, BackgroundKind fallback, TextLayerCache* textCache)
{
    // The small subtraction keeps floating-point noise from adding a pixel: 300.0000000001 gives
    // 300, not 301.
    const QSize size(static_cast<int>(std::ceil(frame.width() * scale - 1e-9)),
                     static_cast<int>(std::ceil(frame.height() * scale - 1e-9)));
    if (target.size() != size || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // An empty size or a failed allocation leaves a null image, which callers get back undrawn.
    if (target.isNull())
        return;
    // Needed for new and reused buffers alike: the first holds undefined pixels, the second the
    // previous slide, whose alpha would also cast a shadow.
    target.fill(Qt::transparent);
    renderInto(target, QPointF(0, 0), scale, frame, content, background, fallback, textCache);
}

QImage SlidePainter::renderSlideImage(const QSizeF& frame, double scale, const SlideContent& content,
                                      const QImage* background, BackgroundKind fallback)
{
    QImage image;
    renderSlideInto(image, frame, scale, content, background, fallback);
    return image;
}

BackgroundKind SlidePainter::fallbackBackground(const Slide& slide)
{
    return slide.imageURL() ? BackgroundKind::placeholder : BackgroundKind::systemGray;
}

QImage SlidePainter::renderSlideImage(const Slide& slide, const QSizeF& frame, double scale,
                                      const QImage* preloadedImage)
{
    return renderSlideImage(frame, scale, SlideContent::fromSlide(slide), preloadedImage, fallbackBackground(slide));
}

} // namespace fw
