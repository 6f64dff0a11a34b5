#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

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

    // Draws, inside `region`, the shadow of content of even `coverage` (0..1)
    // beneath it, where blurring changes nothing: `color` scaled by coverage.
    static void fillUnder(QImage& image, const QColor& color, float coverage, const QRect& region);

    // Blurs a w × h buffer of coverage values in place (zero outside it).
    static void blur(float* data, int width, int height, double sigma);
};

} // namespace fw
