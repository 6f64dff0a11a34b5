#pragma once

#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace fw {

class Slide;
class TextLayerCache;

// What fills a slide's frame when no image is given to draw.
enum class BackgroundKind {
    placeholder, // system grey at 20 %: the image is loading or cannot be read
    systemGray,  // opaque system grey: a stored slide without any image
    noAsset,     // system grey at 30 %: a generator thumbnail without an asset
};

// Draws whole slides: background, main text (always), subtitle (when not
// empty), rounded 8-point corners and the faint 2-point shadow. The one painter
// behind every slide picture on screen and in the exported PNG files. Works on
// any thread that paints on a QImage.
class SlidePainter {
public:
    static constexpr double cornerRadius = 8.0;    // points
    static constexpr double shadowRadius = 2.0;    // points, no offset
    static constexpr double shadowOpacity = 0.33;  // black

    // The largest rectangle of the ratio that fits in `offered`, centred in it.
    static QRectF fitFrame(const QRectF& offered, AspectRatio ratio);
    // Where an image of `imageSize` goes to fill `frame` keeping its proportions
    // (centred; the overflow is for the caller's clip).
    static QRectF fillRect(const QSizeF& imageSize, const QRectF& frame);
    // How far the slide's shadow reaches outside its frame, in points.
    static double shadowMargin();

    // Paints the slide into `frame` (painter coordinates, points). A given,
    // non-empty `background` is drawn scaled to fill; otherwise `fallback`
    // decides the fill. The shadow falls outside `frame` by up to
    // shadowMargin(). Text is rasterised at the painter's device resolution.
    static void paintSlide(QPainter& painter, const QRectF& frame, const SlideContent& content,
                           const QImage* background, BackgroundKind fallback);

    // Renders the slide into an image of frame × scale pixels (rounded up),
    // ARGB32_Premultiplied; outside the rounded corners only the faint shadow
    // is painted. `target` is reused when it already has that size and format,
    // so batch renders need no fresh buffer per slide. The frame fills the
    // whole image; the shadow beyond it is cut off. Text layers come from
    // `textCache` when one is given (the same pixels either way).
    static void renderSlideInto(QImage& target, const QSizeF& frame, double scale, const SlideContent& content,
                                const QImage* background, BackgroundKind fallback,
                                TextLayerCache* textCache = nullptr);
    static QImage renderSlideImage(const QSizeF& frame, double scale, const SlideContent& content,
                                   const QImage* background, BackgroundKind fallback);

    // A stored slide as the export draws it: its fields at this moment and the
    // image read beforehand (null or empty when there is none or it could not
    // be read: then the 20 % placeholder when the slide names an image file,
    // opaque grey when it names none).
    static QImage renderSlideImage(const Slide& slide, const QSizeF& frame, double scale,
                                   const QImage* preloadedImage);
    static BackgroundKind fallbackBackground(const Slide& slide);
};

} // namespace fw
