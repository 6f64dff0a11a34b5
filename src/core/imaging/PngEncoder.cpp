#include "core/imaging/PngEncoder.h"

#include <libdeflate.h>

#include <QRgb>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace fw {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterUp = 2;

void putU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// Closes a chunk whose length field starts at chunk: fills length and CRC
// (the CRC covers the type and the data). Returns the byte count written.
std::size_t finishChunk(std::uint8_t* chunk, std::size_t dataLength)
{
    putU32(chunk, std::uint32_t(dataLength));
    const std::uint32_t crc = libdeflate_crc32(0, chunk + 4, 4 + dataLength);
    putU32(chunk + 8 + dataLength, crc);
    return 12 + dataLength;
}

// The row loops work on 16 bytes at a time through the compiler's vector
// types (SSE2 on x86-64, NEON on ARM), whatever the optimisation level.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words4 = std::uint32_t __attribute__((vector_size(16)));

template <typename V>
inline V load(const void* p)
{
    V v;
    std::memcpy(&v, p, sizeof(V));
    return v;
}

template <typename V>
inline void store(void* p, V v)
{
    std::memcpy(p, &v, sizeof(V));
}

// The byte-wise Up filter.
void subtractRow(std::uint8_t* out, const std::uint8_t* cur, const std::uint8_t* prev, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        store(out + i, load<Bytes16>(cur + i) - load<Bytes16>(prev + i));
    for (; i < n; ++i)
        out[i] = std::uint8_t(cur[i] - prev[i]);
}

// 0xAARRGGBB words to packed R, G, B bytes.
void packRgb(std::uint8_t* __restrict out, const std::uint32_t* __restrict src, int w)
{
    for (int x = 0; x < w; ++x) {
        const std::uint32_t p = src[x];
        out[3 * x] = std::uint8_t(p >> 16);
        out[3 * x + 1] = std::uint8_t(p >> 8);
        out[3 * x + 2] = std::uint8_t(p);
    }
}

// 0xAARRGGBB words to R, G, B, A bytes in memory order: swap red and blue,
// then store little-endian.
inline std::uint32_t toRgbaBytes(std::uint32_t p)
{
    p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    if constexpr (std::endian::native == std::endian::big)
        p = __builtin_bswap32(p);
    return p;
}

void swizzleRgba(std::uint32_t* out, const std::uint32_t* src, int w)
{
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= w; x += 4) {
            const Words4 p = load<Words4>(src + x);
            store(out + x, (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16));
        }
    }
    for (; x < w; ++x)
        out[x] = toRgbaBytes(src[x]);
}

// The alpha shared by every pixel of a row, as an AND of the words.
std::uint32_t rowAlphaAnd(const std::uint32_t* src, int w)
{
    Words4 all4 = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    int x = 0;
    for (; x + 4 <= w; x += 4)
        all4 &= load<Words4>(src + x);
    std::uint32_t all = all4[0] & all4[1] & all4[2] & all4[3];
    for (; x < w; ++x)
        all &= src[x];
    return all >> 24;
}

// Whether any pixel of a 0xAARRGGBB image is not fully opaque.
bool hasSeeThroughPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        if (rowAlphaAnd(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), image.width()) != 0xFF)
            return true;
    return false;
}

// Writes the Up-filtered rows one after the other: filter byte, then RGB or
// straight RGBA. Keeps the previous row in the form the file holds, so the
// rows can be handed to the compressor in bands that stay in cache.
class RowFilter {
public:
    // `image` is RGB32, ARGB32, ARGB32_Premultiplied or RGB888 (3 channels
    // only); `rows` holds two rows of the output form.
    RowFilter(const QImage& image, int channels, std::uint8_t* rows)
        : m_image(image), m_channels(channels), m_rowBytes(std::size_t(image.width()) * std::size_t(channels)),
          m_prev(rows), m_cur(rows + m_rowBytes),
          m_premultiplied(image.format() == QImage::Format_ARGB32_Premultiplied),
          m_packed(image.format() == QImage::Format_RGB888)
    {
    }

    std::size_t rowSize() const { return m_rowBytes + 1; }

    void next(std::uint8_t* out)
    {
        const int w = m_image.width();
        *out++ = kFilterUp;
        const std::uint8_t* cur;
        const std::uint8_t* prev = m_prev;
        if (m_packed) {
            cur = m_image.constScanLine(m_y);
            prev = m_y > 0 ? m_image.constScanLine(m_y - 1) : nullptr;
        } else {
            const auto* src = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(m_y));
            if (m_channels == 3) {
                packRgb(m_cur, src, w);
            } else {
                auto* words = reinterpret_cast<std::uint32_t*>(m_cur);
                swizzleRgba(words, src, w);
                // Only the few see-through pixels (a slide's corners) need unpremultiplying.
                if (m_premultiplied && rowAlphaAnd(src, w) != 0xFF) {
                    for (int x = 0; x < w; ++x)
                        if ((src[x] >> 24) != 0xFF)
                            words[x] = toRgbaBytes(qUnpremultiply(src[x]));
                }
            }
            cur = m_cur;
            std::swap(m_prev, m_cur);
        }
        if (m_y == 0)
            std::memcpy(out, cur, m_rowBytes);
        else
            subtractRow(out, cur, prev, m_rowBytes);
        ++m_y;
    }

private:
    const QImage& m_image;
    int m_channels;
    std::size_t m_rowBytes;
    std::uint8_t* m_prev;
    std::uint8_t* m_cur;
    bool m_premultiplied;
    bool m_packed;
    int m_y = 0;
};

} // namespace

PngEncoder::PngEncoder() = default;

PngEncoder::~PngEncoder()
{
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

bool PngEncoder::prepare(const QImage& image, QImage& source, int& channels)
{
    if (image.isNull())
        return false;
    // Alpha is kept only when some pixel needs it: opaque slides stay RGB.
    channels = 3;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        source = image;
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        source = image;
        channels = hasSeeThroughPixel(image) ? 4 : 3;
        break;
    default:
        source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (source.isNull())
            return false;
        if (source.hasAlphaChannel() && hasSeeThroughPixel(source))
            channels = 4;
        break;
    }
    const std::size_t rowWords = std::size_t(image.width()) * 2;
    if (rowWords > m_rowsCapacity) {
        m_rows.reset(new (std::nothrow) std::uint32_t[rowWords]);
        m_rowsCapacity = m_rows ? rowWords : 0;
        if (!m_rows)
            return false;
    }
    return true;
}

QByteArray PngEncoder::filteredRows(const QImage& image, int* channels)
{
    QImage source;
    int n = 0;
    if (!prepare(image, source, n))
        return QByteArray();
    RowFilter filter(source, n, reinterpret_cast<std::uint8_t*>(m_rows.get()));
    QByteArray out(qsizetype(filter.rowSize() * std::size_t(source.height())), Qt::Uninitialized);
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = 0; y < source.height(); ++y, p += filter.rowSize())
        filter.next(p);
    if (channels)
        *channels = n;
    return out;
}

bool PngEncoder::encode(const QImage& image, QByteArray& out)
{
    out.resize(0);
    QImage source;
    int channels = 3;
    if (!prepare(image, source, channels))
        return false;
    if (!m_compressor)
        m_compressor = libdeflate_alloc_compressor(1);
    if (!m_compressor)
        return false;
    RowFilter filter(source, channels, reinterpret_cast<std::uint8_t*>(m_rows.get()));
    const std::size_t filteredSize = filter.rowSize() * std::size_t(source.height());
    if (filteredSize > m_filteredCapacity) {
        m_filtered.reset(new (std::nothrow) std::uint8_t[filteredSize]);
        m_filteredCapacity = m_filtered ? filteredSize : 0;
        if (!m_filtered)
            return false;
    }
    std::uint8_t* row = m_filtered.get();
    for (int y = 0; y < source.height(); ++y, row += filter.rowSize())
        filter.next(row);

    const std::size_t bound = libdeflate_zlib_compress_bound(m_compressor, filteredSize);
    constexpr std::size_t header = sizeof(kSignature) + (12 + 13) + 8; // signature, IHDR, IDAT head
    constexpr std::size_t trailer = 4 + 12;                            // IDAT CRC, IEND
    if (bound > std::size_t(std::numeric_limits<qsizetype>::max()) - header - trailer)
        return false;
    out.resize(qsizetype(header + bound + trailer));
    auto* base = reinterpret_cast<std::uint8_t*>(out.data());

    std::uint8_t* p = base;
    std::memcpy(p, kSignature, sizeof(kSignature));
    p += sizeof(kSignature);

    std::memcpy(p + 4, "IHDR", 4);
    putU32(p + 8, std::uint32_t(source.width()));
    putU32(p + 12, std::uint32_t(source.height()));
    p[16] = 8; // bit depth
    p[17] = channels == 4 ? 6 : 2; // colour type: RGBA or RGB
    p[18] = 0; // deflate
    p[19] = 0; // adaptive filtering
    p[20] = 0; // no interlace
    p += finishChunk(p, 13);

    std::memcpy(p + 4, "IDAT", 4);
    const std::size_t compressed = libdeflate_zlib_compress(m_compressor, m_filtered.get(), filteredSize, p + 8, bound);
    if (compressed == 0 || compressed > std::numeric_limits<std::uint32_t>::max()) {
        out.resize(0);
        return false;
    }
    p += finishChunk(p, compressed);

    std::memcpy(p + 4, "IEND", 4);
    p += finishChunk(p, 0);

    out.resize(qsizetype(p - base));
    return true;
}

QByteArray PngEncoder::encode(const QImage& image)
{
    QByteArray out;
    encode(image, out);
    return out;
}

} // namespace fw
