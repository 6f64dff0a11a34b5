/*
 * Lays soft shadows beneath the content of a premultiplied image, in place. castShadow collects
 * the alpha around each region into a field, blurs it and puts the tint under the pixels that are
 * not opaque; fillUnder puts the same tint down at one fixed coverage. The double blur adds up
 * whole numbers without dividing, so its results are too large by blurScale, and its users divide
 * by that. blur and blurScale must therefore choose the same method for a sigma: nothing up to
 * kNoBlur, a sampled kernel below 2, three boxes from there on.
 */
#include "core/rendering/ShadowEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace fw {
namespace {

// Sums along each row over a box of the given radius, zero outside. Values
// are whole numbers held in doubles, so every sum is exact whatever order it
// is formed in.
void boxRows(double* data, int width, int height, int radius, std::vector<double>& tmp)
{
    // A box of radius 0 holds just the value itself, which matches its factor of 1 in blurScale.
    if (radius <= 0)
        return;
    tmp.resize(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        double* p = data + static_cast<ptrdiff_t>(y) * width;
        // The row is overwritten from the left while the window still has to subtract old values,
        // so it reads from a copy.
        std::memcpy(tmp.data(), p, sizeof(double) * static_cast<size_t>(width));
        double sum = 0;
        // Fills the window for pixel 0, which reaches radius pixels to the right; the left half
        // lies outside and counts as zero.
        for (int i = 0; i <= std::min(radius, width - 1); ++i)
            sum += tmp[static_cast<size_t>(i)];
        for (int i = 0; i < width; ++i) {
            // The window then slides by one add and one subtract, whatever the radius. With radius
            // 1 the row 1, 2, 3, 4 becomes 3, 6, 9, 7.
            p[i] = sum;
            const int add = i + radius + 1;
            const int sub = i - radius;
            if (add < width)
                sum += tmp[static_cast<size_t>(add)];
            if (sub >= 0)
                sum -= tmp[static_cast<size_t>(sub)];
        }
    }
}

// The same down each column, done row by row so memory is read in order.
void boxColumns(double* data, int width, int height, int radius, std::vector<double>& copy,
                std::vector<double>& sums)
{
    if (radius <= 0)
        return;
    const size_t w = static_cast<size_t>(width);
    // Rows above the current one are already overwritten but still have to leave the sums, so the
    // whole plane is copied.
    copy.assign(data, data + w * static_cast<size_t>(height));
    // One running sum per column.
    sums.assign(w, 0.0);
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const double* row = copy.data() + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x)
            sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        double* out = data + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x)
            out[x] = sums[x];
        const int add = y + radius + 1;
        const int sub = y - radius;
        if (add < height) {
            const double* row = copy.data() + static_cast<size_t>(add) * w;
            for (size_t x = 0; x < w; ++x)
                sums[x] += row[x];
        }
        if (sub >= 0) {
            const double* row = copy.data() + static_cast<size_t>(sub) * w;
            for (size_t x = 0; x < w; ++x)
                sums[x] -= row[x];
        }
    }
}

// A sampled Gaussian in whole-number weights (for small deviations, where
// boxes are too coarse).
std::vector<double> smallKernel(double sigma)
{
    // Three deviations to each side, beyond which the weights are negligible.
    const int r = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel(static_cast<size_t>(2 * r + 1));
    // Sigma 1 gives r = 3 and the weights 46, 554, 2484, 4096, 2484, 554, 46, with the total
    // 10264. The total is not normalised here; blurScale accounts for it.
    for (int i = -r; i <= r; ++i)
        kernel[static_cast<size_t>(i + r)] = std::round(4096.0 * std::exp(-(i * i) / (2.0 * sigma * sigma)));
    return kernel;
}

void kernelBlur(double* data, int width, int height, const std::vector<double>& kernel, std::vector<double>& copy)
{
    const int r = static_cast<int>(kernel.size() / 2);
    const size_t w = static_cast<size_t>(width);
    copy.assign(data, data + w * static_cast<size_t>(height));
    // Rows.
    for (int y = 0; y < height; ++y) {
        const double* in = copy.data() + static_cast<size_t>(y) * w;
        double* out = data + static_cast<size_t>(y) * w;
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            // The kernel is clipped at the edges without raising the other weights, so what lies
            // outside counts as zero and values fade towards the border.
            const int lo = std::max(0, x - r);
            const int hi = std::min(width - 1, x + r);
            for (int j = lo; j <= hi; ++j)
                sum += in[j] * kernel[static_cast<size_t>(j - x + r)];
            out[x] = sum;
        }
    }
    // Columns, row by row.
    copy.assign(data, data + w * static_cast<size_t>(height));
    // The copy now holds the row results. Each output row is built by adding whole weighted source
    // rows, which reads memory in order.
    for (int y = 0; y < height; ++y) {
        double* out = data + static_cast<size_t>(y) * w;
        std::fill(out, out + w, 0.0);
        const int lo = std::max(0, y - r);
        const int hi = std::min(height - 1, y + r);
        for (int j = lo; j <= hi; ++j) {
            const double k = kernel[static_cast<size_t>(j - y + r)];
            const double* in = copy.data() + static_cast<size_t>(j) * w;
            for (size_t x = 0; x < w; ++x)
                out[x] += in[x] * k;
        }
    }
}

// Radii of three boxes whose succession approximates a Gaussian of sigma.
std::array<int, 3> boxRadii(double sigma)
{
    // The width three equal boxes would need to have the variance of the Gaussian. It is seldom an
    // odd whole number, so m boxes get the odd width below it and the rest the next odd width. For
    // sigma 2 the ideal is 4.12, giving widths 3 and 5, mIdeal 1.5, m = 2 and the radii 1, 1, 2.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int wl = static_cast<int>(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the shadow by half a pixel.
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

// Deviations up to this count as no blur: blur leaves the data alone and blurScale returns 1.
constexpr double kNoBlur = 0.05;

// A tint laid beneath a pixel, shared by castShadow and fillUnder so the two
// meet without a seam.
struct Tint {
    // a runs from 0 to 1, the colour parts from 0 to 255 and not multiplied by alpha.
    float a, r, g, b;
    explicit Tint(const QColor& color)
    {
        const QColor rgb = color.toRgb();
        a = static_cast<float>(rgb.alphaF());
        r = static_cast<float>(rgb.red());
        g = static_cast<float>(rgb.green());
        b = static_cast<float>(rgb.blue());
    }
    // `coverage` 0..1: how much of the shadow's colour lies under d.
    void under(QRgb& d, double coverage) const
    {
        // Puts the colour behind a premultiplied pixel: only the share the pixel lets through,
        // (255 - da) / 255, is added. A clear pixel under full coverage by red at half alpha gains
        // k = 0.5, so red and alpha both rise by 128. Colour and alpha are rounded alike, so no
        // colour part exceeds the alpha.
        const int da = qAlpha(d);
        const float c = static_cast<float>(std::clamp(coverage, 0.0, 1.0)) * a;
        if (c <= 0.0f)
            return;
        const float k = c * static_cast<float>(255 - da) / 255.0f;
        d = qRgba(qRed(d) + static_cast<int>(r * k + 0.5f), qGreen(d) + static_cast<int>(g * k + 0.5f),
                  qBlue(d) + static_cast<int>(b * k + 0.5f), da + static_cast<int>(255.0f * k + 0.5f));
    }
};

// Division that rounds down for negative numbers too, with b above 0; plain division rounds
// towards zero. floorDiv(-5, 4) is -2, where -5 / 4 gives -1.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// One region's shadow field: alpha sums on a grid of f × f pixels anchored at
// the image's origin, blurred.
struct Field {
    QRect region;
    // sx0 and sy0 are the field's top-left in image pixels and can be negative; sw and sh count
    // cells, not pixels.
    int sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    std::vector<double> alpha;
};

} // namespace

// The factor by which the double blur enlarges an even area, away from the edges. It must follow
// the same branches as blur.
double ShadowEffect::blurScale(double sigma)
{
    if (sigma <= kNoBlur)
        return 1.0;
    if (sigma < 2.0) {
        double total = 0;
        for (double v : smallKernel(sigma))
            total += v;
        // Squared because the kernel runs once along the rows and once down the columns.
        return total * total;
    }
    double scale = 1.0;
    // Each box adds up 2 × radius + 1 values in both directions. For sigma 2, with radii 1, 1, 2,
    // that makes 9 × 9 × 25 = 2025.
    for (int radius : boxRadii(sigma))
        scale *= double(2 * radius + 1) * double(2 * radius + 1);
    return scale;
}

// Leaves the raw sums in data; the caller divides by blurScale for the same sigma.
void ShadowEffect::blur(double* data, int width, int height, double sigma)
{
    if (sigma <= kNoBlur || width <= 0 || height <= 0)
        return;
    std::vector<double> copy;
    if (sigma < 2.0) {
        kernelBlur(data, width, height, smallKernel(sigma), copy);
        return;
    }
    std::vector<double> tmp;
    // tmp serves as the row copy and then as the column sums; both passes size it themselves, so
    // the buffers are reused across the three boxes.
    for (int radius : boxRadii(sigma)) {
        boxRows(data, width, height, radius, tmp);
        boxColumns(data, width, height, radius, copy, tmp);
    }
}

// Unlike the double version this one divides the scale out again, so the values keep their range.
void ShadowEffect::blur(float* data, int width, int height, double sigma)
{
    if (sigma <= kNoBlur || width <= 0 || height <= 0)
        return;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<double> sums(data, data + n);
    blur(sums.data(), width, height, sigma);
    const double scale = blurScale(sigma);
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<float>(sums[i] / scale);
}

void ShadowEffect::fillUnder(QImage& image, const QColor& color, int alpha, const QRect& region)
{
    const QRect r = region.intersected(image.rect());
    if (color.alpha() == 0 || alpha <= 0 || r.isEmpty())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const Tint tint(color);
    // Exactly the value castShadow's exact sums give over an even area.
    const double coverage = double(std::min(alpha, 255)) / 255.0;
    // Mostly one colour lies beneath: remember the last pixel worked out.
    QRgb lastIn = 0;
    QRgb lastOut = 0;
    // Zero is also a real pixel value, a fully clear one, so lastIn alone cannot tell that nothing
    // has been worked out yet.
    bool haveLast = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb d = row[x];
            if (haveLast && d == lastIn) {
                row[x] = lastOut;
                continue;
            }
            QRgb out = d;
            // An opaque pixel hides whatever lies beneath it and is kept as it is.
            if (qAlpha(d) != 255)
                tint.under(out, coverage);
            row[x] = out;
            lastIn = d;
            lastOut = out;
            haveLast = true;
        }
    }
}

void ShadowEffect::castShadow(QImage& image, const QColor& color, double sigma, QPointF offset, QRect region)
{
    if (image.isNull())
        return;
    // A null region means the whole image; an empty one that is not null paints nothing.
    castShadow(image, color, sigma, offset, std::vector<QRect>{region.isNull() ? image.rect() : region});
}

void ShadowEffect::castShadow(QImage& image, const QColor& color, double sigma, QPointF offset,
                              const std::vector<QRect>& regions)
{
    if (color.alpha() == 0 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect bounds = image.rect();
    sigma = std::max(sigma, 0.0);

    // Wide blurs are smooth, so they are worked out on a coarser grid of f × f
    // pixels and sampled back bilinearly.
    const int f = sigma >= 6.0 ? std::min(8, static_cast<int>(sigma / 3.0)) : 1;
    // From sigma 6 on, cellSigma is at least 3, so a coarse grid gets the box blur: sigma 12 gives
    // f = 4 and 3 cells, sigma 30 gives f = 8 and 3.75 cells.
    const double cellSigma = sigma / f;
    // Sums are whole numbers; this turns them back into coverage 0..1.
    const double denominator = 255.0 * f * f * blurScale(cellSigma);
    // The blur's reach and the bilinear taps stay inside each field.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma)) + 3 * f;
    // Rounding down leaves a fraction from 0 up to 1 for negative offsets too: -1.25 splits into
    // -2 and 0.75.
    const int ox = static_cast<int>(std::floor(offset.x()));
    const int oy = static_cast<int>(std::floor(offset.y()));

    // Every field is read before any pixel is written.
    std::vector<Field> fields;
    for (const QRect& r : regions) {
        Field field;
        field.region = r.intersected(bounds);
        if (field.region.isEmpty())
            continue;
        // The content that shades a region lies against the offset, so the region is moved back by
        // it and then widened by the blur's reach. The extra pixel covers the fractional part of
        // the offset.
        const QRect wanted =
            field.region.translated(-ox, -oy).adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
        const QRect inside = wanted.intersected(bounds);
        // No content comes within reach, so there is no shadow to draw here.
        if (inside.isEmpty())
            continue;
        // Snapping to multiples of f gives all regions the same cell grid, so shadows of
        // neighbouring regions agree where they meet.
        field.sx0 = floorDiv(wanted.left(), f) * f;
        field.sy0 = floorDiv(wanted.top(), f) * f;
        // The cell count is rounded up: pixels -50 to 149 with f = 4 start at -52 and need (150 +
        // 52 + 3) / 4 = 51 cells.
        field.sw = (wanted.right() + 1 - field.sx0 + f - 1) / f;
        field.sh = (wanted.bottom() + 1 - field.sy0 + f - 1) / f;
        field.alpha.assign(static_cast<size_t>(field.sw) * static_cast<size_t>(field.sh), 0.0);
        // Only pixels within the image are read; cells beyond its border keep their zeros and
        // count as clear.
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            double* out = field.alpha.data() + static_cast<ptrdiff_t>((y - field.sy0) / f) * field.sw;
            if (f == 1) {
                for (int x = inside.left(); x <= inside.right(); ++x)
                    out[x - field.sx0] = static_cast<double>(qAlpha(row[x]));
            } else {
                // A full cell adds up f × f alphas, up to 4080 for f = 4, which the f × f in the
                // denominator takes out again.
                for (int x = inside.left(); x <= inside.right(); ++x)
                    out[(x - field.sx0) / f] += static_cast<double>(qAlpha(row[x]));
            }
        }
        blur(field.alpha.data(), field.sw, field.sh, cellSigma);
        fields.push_back(std::move(field));
    }

    const Tint tint(color);
    // Translucent pixels take the tint once for each region they are in, so the regions must not
    // overlap.
    for (const Field& field : fields) {
        const QRect& region = field.region;
        const size_t stride = static_cast<size_t>(field.sw);
        const double* alpha = field.alpha.data();
        auto at = [&](int cx, int cy) { return alpha[static_cast<size_t>(cy) * stride + static_cast<size_t>(cx)]; };
        if (f == 1) {
            // Pixel (x, y) shows the content at (x, y) - offset.
            const double fx = offset.x() - ox;
            const double fy = offset.y() - oy;
            // The weights add up to 1. With an x offset of 2.25, pixel 10 shows position 7.75,
            // which is 0.75 of pixel 8 and 0.25 of pixel 7; hence the taps at cx and cx - 1.
            const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
            for (int y = region.top(); y <= region.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                const int cy = y - oy - field.sy0;
                for (int x = region.left(); x <= region.right(); ++x) {
                    if (qAlpha(row[x]) == 255)
                        continue;
                    const int cx = x - ox - field.sx0;
                    const double v = w00 * at(cx, cy) + w10 * at(cx - 1, cy) + w01 * at(cx, cy - 1) +
                                     w11 * at(cx - 1, cy - 1);
                    tint.under(row[x], v / denominator);
                }
            }
            continue;
        }
        // Cell centres sit at (i + 0.5) × f - 0.5 in source pixels; the columns'
        // cells and weights are the same on every row.
        const int rw = region.width();
        std::vector<int> iu(static_cast<size_t>(rw));
        std::vector<double> fu(static_cast<size_t>(rw));
        for (int x = 0; x < rw; ++x) {
            // Turns a pixel into a cell position. With f = 4, no offset and sx0 = 0, pixel 5 gives
            // 5.5 / 4 - 0.5 = 0.875, so it takes 0.125 of cell 0 and 0.875 of cell 1.
            const double cu = (region.left() + x - offset.x() - field.sx0 + 0.5) / f - 0.5;
            iu[static_cast<size_t>(x)] = static_cast<int>(std::floor(cu));
            fu[static_cast<size_t>(x)] = cu - std::floor(cu);
        }
        for (int y = region.top(); y <= region.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + region.left();
            const double cv = (y - offset.y() - field.sy0 + 0.5) / f - 0.5;
            const int iv = static_cast<int>(std::floor(cv));
            const double fv = cv - iv;
            const double* r0 = alpha + static_cast<size_t>(iv) * stride;
            // The margin in reach guarantees that this next row, and the cell i + 1 read below,
            // lie inside the field.
            const double* r1 = r0 + stride;
            for (int x = 0; x < rw; ++x) {
                if (qAlpha(row[x]) == 255)
                    continue;
                const int i = iu[static_cast<size_t>(x)];
                const double u = fu[static_cast<size_t>(x)];
                // Blends along both cell rows first and then between the two results.
                const double top = r0[i] + u * (r0[i + 1] - r0[i]);
                const double bottom = r1[i] + u * (r1[i + 1] - r1[i]);
                tint.under(row[x], (top + fv * (bottom - top)) / denominator);
            }
        }
    }
}

} // namespace fw
