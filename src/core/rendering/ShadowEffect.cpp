#include "core/rendering/ShadowEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace fw {
namespace {

// Box filter of the given radius along each row, zero outside.
void boxRows(float* data, int width, int height, int radius, std::vector<float>& tmp)
{
    if (radius <= 0)
        return;
    tmp.resize(static_cast<size_t>(width));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* p = data + static_cast<ptrdiff_t>(y) * width;
        std::memcpy(tmp.data(), p, sizeof(float) * static_cast<size_t>(width));
        float sum = 0;
        for (int i = 0; i <= std::min(radius, width - 1); ++i)
            sum += tmp[static_cast<size_t>(i)];
        for (int i = 0; i < width; ++i) {
            p[i] = sum * norm;
            const int add = i + radius + 1;
            const int sub = i - radius;
            if (add < width)
                sum += tmp[static_cast<size_t>(add)];
            if (sub >= 0)
                sum -= tmp[static_cast<size_t>(sub)];
        }
    }
}

// Box filter down each column, done row by row so memory is read in order.
void boxColumns(float* data, int width, int height, int radius, std::vector<float>& copy, std::vector<float>& sums)
{
    if (radius <= 0)
        return;
    const size_t w = static_cast<size_t>(width);
    copy.assign(data, data + w * static_cast<size_t>(height));
    sums.assign(w, 0.0f);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const float* row = copy.data() + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x)
            sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        float* out = data + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x)
            out[x] = sums[x] * norm;
        const int add = y + radius + 1;
        const int sub = y - radius;
        if (add < height) {
            const float* row = copy.data() + static_cast<size_t>(add) * w;
            for (size_t x = 0; x < w; ++x)
                sums[x] += row[x];
        }
        if (sub >= 0) {
            const float* row = copy.data() + static_cast<size_t>(sub) * w;
            for (size_t x = 0; x < w; ++x)
                sums[x] -= row[x];
        }
    }
}

// A sampled Gaussian (for small deviations, where boxes are too coarse).
void kernelBlur(float* data, int width, int height, const std::vector<float>& kernel, std::vector<float>& copy)
{
    const int r = static_cast<int>(kernel.size() / 2);
    const size_t w = static_cast<size_t>(width);
    copy.assign(data, data + w * static_cast<size_t>(height));
    // Rows.
    for (int y = 0; y < height; ++y) {
        const float* in = copy.data() + static_cast<size_t>(y) * w;
        float* out = data + static_cast<size_t>(y) * w;
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            const int lo = std::max(0, x - r);
            const int hi = std::min(width - 1, x + r);
            for (int j = lo; j <= hi; ++j)
                sum += in[j] * kernel[static_cast<size_t>(j - x + r)];
            out[x] = sum;
        }
    }
    // Columns, row by row.
    copy.assign(data, data + w * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        float* out = data + static_cast<size_t>(y) * w;
        std::fill(out, out + w, 0.0f);
        const int lo = std::max(0, y - r);
        const int hi = std::min(height - 1, y + r);
        for (int j = lo; j <= hi; ++j) {
            const float k = kernel[static_cast<size_t>(j - y + r)];
            const float* in = copy.data() + static_cast<size_t>(j) * w;
            for (size_t x = 0; x < w; ++x)
                out[x] += in[x] * k;
        }
    }
}

// Radii of three boxes whose succession approximates a Gaussian of sigma.
std::array<int, 3> boxRadii(double sigma)
{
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
    std::vector<float> copy;
    if (sigma < 2.0) {
        const int r = static_cast<int>(std::ceil(3.0 * sigma));
        std::vector<float> kernel(static_cast<size_t>(2 * r + 1));
        float total = 0;
        for (int i = -r; i <= r; ++i) {
            const float v = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
            kernel[static_cast<size_t>(i + r)] = v;
            total += v;
        }
        for (float& v : kernel)
            v /= total;
        kernelBlur(data, width, height, kernel, copy);
        return;
    }
    std::vector<float> tmp;
    for (int radius : boxRadii(sigma)) {
        boxRows(data, width, height, radius, tmp);
        boxColumns(data, width, height, radius, copy, tmp);
    }
}

void ShadowEffect::fillUnder(QImage& image, const QColor& color, float coverage, const QRect& region)
{
    const QRect r = region.intersected(image.rect());
    if (color.alpha() == 0 || coverage <= 0.0f || r.isEmpty())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QColor rgb = color.toRgb();
    // The same arithmetic as castShadow, so the two meet without a seam.
    const float a = std::clamp(coverage, 0.0f, 1.0f) * static_cast<float>(rgb.alphaF());
    const float cr = static_cast<float>(rgb.red());
    const float cg = static_cast<float>(rgb.green());
    const float cb = static_cast<float>(rgb.blue());
    // Mostly one colour lies beneath: remember the last pixel worked out.
    QRgb lastIn = 0;
    QRgb lastOut = 0;
    bool haveLast = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb d = row[x];
            if (haveLast && d == lastIn) {
                row[x] = lastOut;
                continue;
            }
            const int da = qAlpha(d);
            QRgb out = d;
            if (da != 255) {
                const float k = a * static_cast<float>(255 - da) / 255.0f;
                out = qRgba(qRed(d) + static_cast<int>(cr * k + 0.5f), qGreen(d) + static_cast<int>(cg * k + 0.5f),
                            qBlue(d) + static_cast<int>(cb * k + 0.5f), da + static_cast<int>(255.0f * k + 0.5f));
            }
            row[x] = out;
            lastIn = d;
            lastOut = out;
            haveLast = true;
        }
    }
}

void ShadowEffect::castShadow(QImage& image, const QColor& color, double sigma, QPointF offset, QRect region)
{
    if (color.alpha() == 0 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect bounds = image.rect();
    region = region.isNull() ? bounds : region.intersected(bounds);
    if (region.isEmpty())
        return;
    sigma = std::max(sigma, 0.0);

    // Wide blurs are smooth, so they are worked out on a coarser grid of f × f
    // pixels and sampled back bilinearly.
    const int f = sigma >= 6.0 ? std::min(8, static_cast<int>(sigma / 3.0)) : 1;

    // The source area: the region seen through the offset, widened by the blur's reach.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma)) + 2 * f;
    const QRect wanted = region.translated(-static_cast<int>(std::floor(offset.x())),
                                           -static_cast<int>(std::floor(offset.y())))
                             .adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
    const QRect inside = wanted.intersected(bounds);
    if (inside.isEmpty())
        return;
    const int sx0 = wanted.left();
    const int sy0 = wanted.top();
    const int sw = (wanted.width() + f - 1) / f;
    const int sh = (wanted.height() + f - 1) / f;

    std::vector<float> alpha(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0.0f);
    const float cellNorm = 1.0f / (255.0f * static_cast<float>(f * f));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* out = alpha.data() + static_cast<ptrdiff_t>((y - sy0) / f) * sw;
        if (f == 1) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                out[x - sx0] = static_cast<float>(qAlpha(row[x])) * cellNorm;
        } else {
            for (int x = inside.left(); x <= inside.right(); ++x)
                out[(x - sx0) / f] += static_cast<float>(qAlpha(row[x])) * cellNorm;
        }
    }
    blur(alpha.data(), sw, sh, sigma / f);

    const QColor rgb = color.toRgb();
    const float ca = static_cast<float>(rgb.alphaF());
    const float cr = static_cast<float>(rgb.red());
    const float cg = static_cast<float>(rgb.green());
    const float cb = static_cast<float>(rgb.blue());
    auto blend = [&](QRgb& d, float a) {
        const int da = qAlpha(d);
        a = std::clamp(a, 0.0f, 1.0f) * ca;
        if (a <= 0.0f)
            return;
        const float k = a * static_cast<float>(255 - da) / 255.0f;
        d = qRgba(qRed(d) + static_cast<int>(cr * k + 0.5f), qGreen(d) + static_cast<int>(cg * k + 0.5f),
                  qBlue(d) + static_cast<int>(cb * k + 0.5f), da + static_cast<int>(255.0f * k + 0.5f));
    };
    // The margins of `wanted` keep every tap below inside the field.
    const size_t stride = static_cast<size_t>(sw);
    auto at = [&](int cx, int cy) { return alpha[static_cast<size_t>(cy) * stride + static_cast<size_t>(cx)]; };

    if (f == 1) {
        // Pixel (x, y) shows the content at (x, y) - offset.
        const int ox = static_cast<int>(std::floor(offset.x()));
        const int oy = static_cast<int>(std::floor(offset.y()));
        const float fx = static_cast<float>(offset.x() - ox);
        const float fy = static_cast<float>(offset.y() - oy);
        const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const int cy = y - oy - sy0;
            for (int x = region.left(); x <= region.right(); ++x) {
                if (qAlpha(row[x]) == 255)
                    continue;
                const int cx = x - ox - sx0;
                blend(row[x], w00 * at(cx, cy) + w10 * at(cx - 1, cy) + w01 * at(cx, cy - 1) +
                                  w11 * at(cx - 1, cy - 1));
            }
        }
        return;
    }
    // Cell centres sit at (i + 0.5) × f - 0.5 in source pixels; the columns'
    // cells and weights are the same on every row.
    const int rw = region.width();
    std::vector<int> iu(static_cast<size_t>(rw));
    std::vector<float> fu(static_cast<size_t>(rw));
    for (int x = 0; x < rw; ++x) {
        const double cu = (region.left() + x - offset.x() - sx0 + 0.5) / f - 0.5;
        iu[static_cast<size_t>(x)] = static_cast<int>(std::floor(cu));
        fu[static_cast<size_t>(x)] = static_cast<float>(cu - std::floor(cu));
    }
    for (int y = region.top(); y <= region.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + region.left();
        const double cv = (y - offset.y() - sy0 + 0.5) / f - 0.5;
        const int iv = static_cast<int>(std::floor(cv));
        const float fv = static_cast<float>(cv - iv);
        const float* r0 = alpha.data() + static_cast<size_t>(iv) * stride;
        const float* r1 = r0 + stride;
        for (int x = 0; x < rw; ++x) {
            if (qAlpha(row[x]) == 255)
                continue;
            const int i = iu[static_cast<size_t>(x)];
            const float u = fu[static_cast<size_t>(x)];
            const float top = r0[i] + u * (r0[i + 1] - r0[i]);
            const float bottom = r1[i] + u * (r1[i + 1] - r1[i]);
            blend(row[x], top + fv * (bottom - top));
        }
    }
}

} // namespace fw
