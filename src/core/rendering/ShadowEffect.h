#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <vector>

namespace fw {

// Drop shadows cast by what an image already holds, drawn beneath it. Works on
// the alpha channel only (a shadow is one colour), so a blur costs a few passes
// over one byte per pixel whatever its radius.
class ShadowEffect {
public:
    // Blur radius (points or pixels) to the Gaussian's standard deviation:
    // the radius is taken as one deviation, as layer shadows usually are.
    static double sigmaForRadius(double radius) { return radius; }

    // Draws, beneath the content of `image` (ARGB32_Premultiplied), the shadow
    // that content casts: its alpha blurred by a Gaussian of `sigma` pixels,
    // moved by `offset` pixels and tinted with `color` (its alpha included).
    // Only pixels inside `region` (default: the whole image) are changed; the
    // shadow is computed from the content around them. A clear colour does
    // nothing.
    static void castShadow(QImage& image, const QColor& color, double sigma, QPointF offset,
                           QRect region = QRect());
    // The same for several regions at once: every region's shadow is worked
    // out from the content as it was before any of them was drawn, and a
    // pixel gets the same value whichever region computes it (blur sums are
    // exact and coarse grids are aligned to the image), so regions meet
    // without a seam.
    static void castShadow(QImage& image, const QColor& color, double sigma, QPointF offset,
                           const std::vector<QRect>& regions);

    // Draws, inside `region`, the shadow of content of even alpha `alpha`
    // (0..255) beneath it, where blurring changes nothing: exactly what
    // castShadow gives there.
    static void fillUnder(QImage& image, const QColor& color, int alpha, const QRect& region);

    // Blurs a w × h buffer in place (zero outside it) without normalising:
    // integer values stay exact integers, and the result is `scale` times the
    // Gaussian blur (scale() gives that factor for the same sigma).
    static void blur(double* data, int width, int height, double sigma);
    static double blurScale(double sigma);
    // Blurs a w × h buffer of coverage values in place (zero outside it),
    // normalised: an even area keeps its value.
    static void blur(float* data, int width, int height, double sigma);
};

} // namespace fw
