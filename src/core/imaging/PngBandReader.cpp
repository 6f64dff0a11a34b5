/*
 * Shrinks a crop of a PNG by averaging, with one file row in memory at a time. read() checks the
 * request, has readHeader() set libpng up for four bytes per pixel, and builds tables that map
 * crop columns and rows to result pixels; readRows() then adds the crop's pixels to the sums. A
 * non-interlaced file needs sums for one result row, which flushRow() writes out when the next
 * result row begins. An interlaced file fills sums for the whole result, and read() averages them
 * at the end.
 */
#include "core/imaging/PngBandReader.h"

#include <png.h>

#include <QFile>
#include <QRgb>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace fw {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

// Sums of premultiplied channels for one result pixel.
struct Sum {
    std::uint64_t a = 0, r = 0, g = 0, b = 0;
    void add(QRgb straight)
    {
        // Premultiplying weights colour by alpha, so the hidden colour of a fully transparent
        // pixel adds nothing to the mean.
        const QRgb p = qPremultiply(straight);
        a += qAlpha(p);
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
    }
    QRgb mean(std::uint64_t n) const
    {
        // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2, not
        // 1. n must not be zero.
        const std::uint64_t h = n / 2;
        return qRgba(int((r + h) / n), int((g + h) / n), int((b + h) / n), int((a + h) / n));
    }
};

// The result row or column each file row or column in [0, span) of the crop falls into.
std::vector<int> binsFor(int span, int out)
{
    std::vector<int> bins(static_cast<size_t>(span));
    // A span of 5 into 2 gives bins 0, 0, 0, 1, 1. Bins never decrease, and none is skipped as
    // long as out is not above span. The product is 64-bit because i * out can pass the range of
    // int.
    for (int i = 0; i < span; ++i)
        bins[static_cast<size_t>(i)] = static_cast<int>(std::int64_t(i) * out / span);
    return bins;
}

// How many file columns or rows share each bin: 3 and 2 for the example above. A column count
// times a row count is the number of pixels behind one result pixel.
std::vector<std::uint64_t> countsFor(const std::vector<int>& bins, int out)
{
    std::vector<std::uint64_t> counts(static_cast<size_t>(out), 0);
    for (int b : bins)
        ++counts[static_cast<size_t>(b)];
    return counts;
}

// libpng reports errors by longjmp: the two functions that call it own no
// object with a destructor; everything they fill lives in Decode.
struct Decode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    bool alpha = false;
    bool interlaced = false;
    QRect crop;
    QSize outSize;
    QImage out;
    std::vector<int> colBin, rowBin;
    std::vector<std::uint64_t> colCount, rowCount;
    std::vector<std::uint32_t> row;
    std::vector<Sum> sums; // one result row, or the whole result when interlaced
    // Runs on every return from read(), also after a libpng error, because the jump lands in a
    // function read() called and read() itself owns the Decode.
    ~Decode() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool readHeader(Decode& d, std::FILE* file)
{
    // An error in a libpng call below comes back here with a non-zero value. The target dies when
    // this function returns, so readRows() has to set its own.
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_init_io(d.png, file);
    // Size is what this reader is for: the crop is checked against it instead.
    png_set_user_limits(d.png, 0x7fffffff, 0x7fffffff);
    png_read_info(d.png, d.info);
    d.width = int(png_get_image_width(d.png, d.info));
    d.height = int(png_get_image_height(d.png, d.info));
    const int colorType = png_get_color_type(d.png, d.info);
    // A tRNS chunk carries transparency without an alpha bit in the colour type; png_set_expand()
    // turns it into a real alpha channel.
    d.alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png); // with the filler after: 0xAARRGGBB words in little-endian memory
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    d.interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
    png_read_update_info(d.png, d.info);
    // readRows() has libpng write into a buffer of one 32-bit word per pixel, so any other row
    // size must stop here. The size counts the transforms only after png_read_update_info().
    return png_get_rowbytes(d.png, d.info) == png_size_t(d.width) * 4;
}

void flushRow(Decode& d, int y)
{
    auto* line = reinterpret_cast<QRgb*>(d.out.scanLine(y));
    Sum* s = d.sums.data();
    for (int x = 0; x < d.outSize.width(); ++x) {
        // A result pixel covering 3 columns and 2 rows is divided by 6. The sum is then cleared,
        // since the next result row reuses it.
        line[x] = s[x].mean(d.colCount[static_cast<size_t>(x)] * d.rowCount[static_cast<size_t>(y)]);
        s[x] = Sum{};
    }
}

bool readRows(Decode& d)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    const int x0 = d.crop.left();
    const int y0 = d.crop.top();
    auto* row = reinterpret_cast<png_bytep>(d.row.data());
    if (!d.interlaced) {
        // -1 means nothing is summed yet. Row bins never decrease, so a change of bin shows that
        // the previous result row is complete.
        int current = -1;
        for (int y = 0; y < d.height; ++y) {
            png_read_row(d.png, row, nullptr);
            if (y < y0 || y >= y0 + d.crop.height())
                continue; // rows outside the crop are read all the same: the stream is sequential
            const int bin = d.rowBin[static_cast<size_t>(y - y0)];
            if (bin != current) {
                if (current >= 0)
                    flushRow(d, current);
                current = bin;
            }
            for (int x = 0; x < d.crop.width(); ++x)
                d.sums[static_cast<size_t>(d.colBin[static_cast<size_t>(x)])].add(d.row[static_cast<size_t>(x0 + x)]);
        }
        // The last result row has no later bin to trigger its flush.
        if (current >= 0)
            flushRow(d, current);
        return true;
    }
    // Adam7: each pass holds a sparse grid of the pixels; every pixel comes once.
    const size_t ow = size_t(d.outSize.width());
    for (int pass = 0; pass < 7; ++pass) {
        const int cols = int(PNG_PASS_COLS(png_uint_32(d.width), pass));
        const int rows = int(PNG_PASS_ROWS(png_uint_32(d.height), pass));
        // Small images leave some passes empty, and libpng delivers no rows for those: a 1x1 image
        // has its only pixel in pass 0.
        if (cols == 0 || rows == 0)
            continue;
        for (int j = 0; j < rows; ++j) {
            png_read_row(d.png, row, nullptr);
            const int y = int(PNG_ROW_FROM_PASS_ROW(png_uint_32(j), pass));
            if (y < y0 || y >= y0 + d.crop.height())
                continue;
            // Each pass runs down the whole image again, so no result row is complete until the
            // last pass; hence sums for all of them.
            Sum* line = d.sums.data() + static_cast<size_t>(d.rowBin[static_cast<size_t>(y - y0)]) * ow;
            for (int i = 0; i < cols; ++i) {
                // Pass rows arrive packed: in pass 0, entry 1 is file column 8. The buffer is
                // indexed by i, the crop by x.
                const int x = int(PNG_COL_FROM_PASS_COL(png_uint_32(i), pass));
                if (x >= x0 && x < x0 + d.crop.width())
                    line[d.colBin[static_cast<size_t>(x - x0)]].add(d.row[static_cast<size_t>(i)]);
            }
        }
    }
    return true;
}

} // namespace

bool PngBandReader::isPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    return head.size() == 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
}

QImage PngBandReader::read(const QString& path, const QRect& crop, QSize outSize)
{
    // Only shrinking is possible: a result larger than the crop would leave bins with a count of
    // zero, and mean() would divide by it.
    if (crop.isEmpty() || outSize.isEmpty() || outSize.width() > crop.width() || outSize.height() > crop.height())
        return QImage();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return QImage();
    // Declared after file, so the libpng structures are destroyed before the stream they read from
    // is closed.
    Decode d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!d.png)
        return QImage();
    d.info = png_create_info_struct(d.png);
    if (!d.info || !readHeader(d, file.get()) || !QRect(0, 0, d.width, d.height).contains(crop))
        return QImage();
    // The sums of an interlaced file cover the whole result: keep them bounded.
    const qint64 sumCount = d.interlaced ? qint64(outSize.width()) * outSize.height() : outSize.width();
    // A Sum takes 32 bytes, so an interlaced result may have up to 16,777,216 pixels, such as 4096
    // by 4096.
    if (sumCount * qint64(sizeof(Sum)) > 512LL * 1024 * 1024)
        return QImage();
    d.crop = crop;
    d.outSize = outSize;
    d.out = QImage(outSize, d.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (d.out.isNull())
        return QImage();
    d.colBin = binsFor(crop.width(), outSize.width());
    d.rowBin = binsFor(crop.height(), outSize.height());
    d.colCount = countsFor(d.colBin, outSize.width());
    d.rowCount = countsFor(d.rowBin, outSize.height());
    d.row.resize(static_cast<size_t>(d.width));
    d.sums.resize(static_cast<size_t>(sumCount));
    if (!readRows(d))
        return QImage();
    if (d.interlaced)
        for (int y = 0; y < outSize.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(d.out.scanLine(y));
            const Sum* s = d.sums.data() + static_cast<size_t>(y) * size_t(outSize.width());
            for (int x = 0; x < outSize.width(); ++x)
                line[x] = s[x].mean(d.colCount[static_cast<size_t>(x)] * d.rowCount[static_cast<size_t>(y)]);
        }
    return std::move(d.out);
}

} // namespace fw
