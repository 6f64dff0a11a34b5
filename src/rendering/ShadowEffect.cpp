/*
 * Draws a blurred, tinted shadow of an image's own alpha behind its pixels, in place. castShadow
 * copies the alpha around the target region into a float buffer, blur softens that buffer with
 * separate horizontal and vertical passes, and the result is then composited under what is already
 * there. Small deviations use a sampled Gaussian kernel, larger ones three box filters in a row.
 * The alpha is copied before any pixel is written, so the shadow never feeds on itself.
 */
#include "rendering/ShadowEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace fw {
namespace {

// One horizontal (stride 1) or vertical (stride = width) pass of a box filter
// of the given radius over `count` lines of `length` samples.
void boxPass(float* data, int length, int count, int step, int lineStep, int radius, std::vector<float>& tmp)
{
    if (radius <= 0)
        return;
    // Each line is copied out first, because the results overwrite samples the window still has to
    // read.
    tmp.resize(static_cast<size_t>(length));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < count; ++line) {
        float* p = data + static_cast<ptrdiff_t>(line) * lineStep;
        for (int i = 0; i < length; ++i)
            tmp[static_cast<size_t>(i)] = p[static_cast<ptrdiff_t>(i) * step];
        // The window for sample 0 holds samples 0 to radius. Those before the line count as zero
        // while the divisor stays the full width, so values fade towards the edges.
        float sum = 0;
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            sum += tmp[static_cast<size_t>(i)];
        for (int i = 0; i < length; ++i) {
            p[static_cast<ptrdiff_t>(i) * step] = sum * norm;
            // The sum slides along instead of being added up afresh, so the cost does not grow
            // with the radius. With radius 2 at i = 5 the window covers 3 to 7; for the next
            // sample, 8 enters and 3 leaves.
            const int add = i + radius + 1;
            const int sub = i - radius;
            if (add < length)
                sum += tmp[static_cast<size_t>(add)];
            if (sub >= 0)
                sum -= tmp[static_cast<size_t>(sub)];
        }
    }
}

// One pass of a sampled Gaussian kernel (for small deviations, where boxes are too coarse).
void kernelPass(float* data, int length, int count, int step, int lineStep, const std::vector<float>& kernel,
                std::vector<float>& tmp)
{
    // The kernel must have an odd size, 2r + 1, with its centre weight at index r.
    const int r = static_cast<int>(kernel.size() / 2);
    tmp.resize(static_cast<size_t>(length));
    for (int line = 0; line < count; ++line) {
        float* p = data + static_cast<ptrdiff_t>(line) * lineStep;
        for (int i = 0; i < length; ++i)
            tmp[static_cast<size_t>(i)] = p[static_cast<ptrdiff_t>(i) * step];
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            // Clipping to the line treats samples beyond it as zero; the remaining weights are not
            // scaled up to make good for them.
            const int lo = std::max(0, i - r);
            const int hi = std::min(length - 1, i + r);
            for (int j = lo; j <= hi; ++j)
                sum += tmp[static_cast<size_t>(j)] * kernel[static_cast<size_t>(j - i + r)];
            p[static_cast<ptrdiff_t>(i) * step] = sum;
        }
    }
}

// Radii of three boxes whose succession approximates a Gaussian of sigma.
std::array<int, 3> boxRadii(double sigma)
{
    // The width three equal boxes would need to match the variance. Box widths must be odd to stay
    // centred, so the odd widths wl and wu around it are mixed, m boxes taking the smaller. For
    // sigma 2 the ideal is about 4.12, giving widths 3 and 5; mIdeal is 1.5, rounded to 2, so the
    // radii are 1, 1 and 2.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4.0);
    const int m = static_cast<int>(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[static_cast<size_t>(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

} // namespace

void ShadowEffect::blur(float* data, int width, int height, double sigma)
{
    if (sigma <= 0.05 || width <= 0 || height <= 0)
        return;
    std::vector<float> tmp;
    if (sigma < 2.0) {
        // Three deviations to each side hold nearly all of the curve: sigma 1.5 gives r = 5 and 11
        // weights.
        const int r = static_cast<int>(std::ceil(3.0 * sigma));
        std::vector<float> kernel(static_cast<size_t>(2 * r + 1));
        float total = 0;
        for (int i = -r; i <= r; ++i) {
            const float v = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
            kernel[static_cast<size_t>(i + r)] = v;
            total += v;
        }
        // The weights must add up to one, or a flat area would come out lighter or darker.
        for (float& v : kernel)
            v /= total;
        // Rows have neighbours 1 apart and lines width apart; for columns the two strides, and
        // length and count, change places.
        kernelPass(data, width, height, 1, width, kernel, tmp);
        kernelPass(data, height, width, width, 1, kernel, tmp);
        return;
    }
    for (int radius : boxRadii(sigma)) {
        boxPass(data, width, height, 1, width, radius, tmp);
        boxPass(data, height, width, width, 1, radius, tmp);
    }
}

void ShadowEffect::castShadow(QImage& image, const QColor& color, double sigma, QPointF offset, QRect region)
{
    if (color.alpha() == 0 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect bounds = image.rect();
    // A null region means the whole image.
    region = region.isNull() ? bounds : region.intersected(bounds);
    if (region.isEmpty())
        return;

    // The source area: the region seen through the offset, widened by the blur's reach.
    const int reach = static_cast<int>(std::ceil(3.0 * std::max(sigma, 0.0))) + 1;
    // Floor, not truncation, keeps the fraction from 0 up to 1 for negative offsets too: -1.25
    // becomes -2 with 0.75 left over.
    const int ox = static_cast<int>(std::floor(offset.x()));
    const int oy = static_cast<int>(std::floor(offset.y()));
    const QRect source = region.translated(-ox, -oy).adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
    const int sw = source.width();
    const int sh = source.height();

    std::vector<float> alpha(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0.0f);
    // The source may reach past the image; that part of the buffer stays zero, which means
    // transparent.
    const QRect inside = source.intersected(bounds);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* out = alpha.data() + static_cast<ptrdiff_t>(y - source.top()) * sw;
        for (int x = inside.left(); x <= inside.right(); ++x)
            out[x - source.left()] = static_cast<float>(qAlpha(row[x])) * (1.0f / 255.0f);
    }
    blur(alpha.data(), sw, sh, sigma);

    // Bilinear weights of the fractional part of the offset.
    const float fx = static_cast<float>(offset.x() - ox);
    const float fy = static_cast<float>(offset.y() - oy);
    // The four weights add up to one. With fx = 0.25 and fy = 0, a pixel takes 0.75 from its own
    // source sample and 0.25 from the one to its left.
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    auto sample = [&](int sx, int sy) -> float {
        if (sx < 0 || sy < 0 || sx >= sw || sy >= sh)
            return 0.0f;
        return alpha[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)];
    };

    const QColor rgb = color.toRgb();
    const float ca = static_cast<float>(rgb.alphaF());
    const float cr = static_cast<float>(rgb.red());
    const float cg = static_cast<float>(rgb.green());
    const float cb = static_cast<float>(rgb.blue());
    for (int y = region.top(); y <= region.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Pixel (x, y) shows the source at (x - offset, y - offset).
        const int sy = y - oy - source.top();
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb d = row[x];
            const int da = qAlpha(d);
            // An opaque pixel hides the shadow behind it completely.
            if (da == 255)
                continue;
            const int sx = x - ox - source.left();
            float a = w00 * sample(sx, sy) + w10 * sample(sx - 1, sy) + w01 * sample(sx, sy - 1) +
                      w11 * sample(sx - 1, sy - 1);
            a = std::clamp(a, 0.0f, 1.0f) * ca;
            if (a <= 0.0f)
                continue;
            // The shadow shows only through what the pixel leaves uncovered. At pixel alpha 155
            // and a = 0.5, k is about 0.196, which adds 50 and makes the alpha 205. Colours are
            // premultiplied, so they are added without touching the old ones.
            const float k = a * static_cast<float>(255 - da) / 255.0f;
            row[x] = qRgba(qRed(d) + static_cast<int>(cr * k + 0.5f), qGreen(d) + static_cast<int>(cg * k + 0.5f),
                           qBlue(d) + static_cast<int>(cb * k + 0.5f), da + static_cast<int>(255.0f * k + 0.5f));
        }
    }
}

} // namespace fw
