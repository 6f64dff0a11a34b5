#include "core/imaging/PngEncoder.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <QRgb>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace fw {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterUp = 2;
constexpr std::size_t kLevelBufferSize = ISAL_DEF_LVL1_DEFAULT;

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
    const std::uint32_t crc = crc32_gzip_refl(0, chunk + 4, std::uint64_t(4 + dataLength));
    putU32(chunk + 8 + dataLength, crc);
    return 12 + dataLength;
}

// The byte-wise Up filter: plain loops over bytes, which the compiler turns
// into vector code.
void subtractRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict cur,
                 const std::uint8_t* __restrict prev, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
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

void swizzleRgba(std::uint32_t* __restrict out, const std::uint32_t* __restrict src, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = toRgbaBytes(src[x]);
}

// The alpha shared by every pixel of a row, as an AND of the words.
std::uint32_t rowAlphaAnd(const std::uint32_t* src, int w)
{
    std::uint32_t all = 0xFFFFFFFFu;
    for (int x = 0; x < w; ++x)
        all &= src[x];
    return all >> 24;
}

// Up filter from 0xAARRGGBB words (RGB32 or opaque premultiplied ARGB32).
void filterWords(const QImage& image, std::uint8_t* out, std::uint8_t* rows)
{
    const int w = image.width();
    const int h = image.height();
    const std::size_t rowBytes = std::size_t(w) * 3;
    std::uint8_t* prev = rows;
    std::uint8_t* cur = rows + rowBytes;
    for (int y = 0; y < h; ++y) {
        packRgb(cur, reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), w);
        *out++ = kFilterUp;
        if (y == 0)
            std::memcpy(out, cur, rowBytes);
        else
            subtractRow(out, cur, prev, rowBytes);
        out += rowBytes;
        std::swap(prev, cur);
    }
}

// Whether any pixel of a 0xAARRGGBB image is not fully opaque.
bool hasSeeThroughPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        if (rowAlphaAnd(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), image.width()) != 0xFF)
            return true;
    return false;
}

// Up filter to straight RGBA from 0xAARRGGBB words, premultiplied or not.
void filterWordsWithAlpha(const QImage& image, std::uint8_t* out, std::uint32_t* rows)
{
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const int w = image.width();
    const int h = image.height();
    const std::size_t rowBytes = std::size_t(w) * 4;
    std::uint32_t* prev = rows;
    std::uint32_t* cur = rows + w;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        swizzleRgba(cur, src, w);
        // Only the few see-through pixels (a slide's corners) need unpremultiplying.
        if (premultiplied && rowAlphaAnd(src, w) != 0xFF) {
            for (int x = 0; x < w; ++x)
                if ((src[x] >> 24) != 0xFF)
                    cur[x] = toRgbaBytes(qUnpremultiply(src[x]));
        }
        *out++ = kFilterUp;
        const auto* c = reinterpret_cast<const std::uint8_t*>(cur);
        if (y == 0)
            std::memcpy(out, c, rowBytes);
        else
            subtractRow(out, c, reinterpret_cast<const std::uint8_t*>(prev), rowBytes);
        out += rowBytes;
        std::swap(prev, cur);
    }
}

// Up filter from packed RGB bytes.
void filterBytes(const QImage& image, std::uint8_t* out)
{
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* cur = image.constScanLine(y);
        *out++ = kFilterUp;
        if (y == 0)
            std::memcpy(out, cur, rowBytes);
        else
            subtractRow(out, cur, image.constScanLine(y - 1), rowBytes);
        out += rowBytes;
    }
}

// Room for the deflate stream of n bytes even when nothing compresses:
// stored blocks cost 5 bytes per 64 KiB, plus the zlib wrapper and slack.
std::size_t deflateBound(std::size_t n)
{
    return n + (n >> 12) + ISAL_DEF_MAX_HDR_SIZE + 4096;
}

} // namespace

PngEncoder::PngEncoder() = default;
PngEncoder::~PngEncoder() = default;

bool PngEncoder::filterRows(const QImage& image, int channels)
{
    const std::size_t size = (std::size_t(image.width()) * std::size_t(channels) + 1) * std::size_t(image.height());
    if (size > m_filteredCapacity) {
        m_filtered.reset(new (std::nothrow) std::uint8_t[size]);
        m_filteredCapacity = m_filtered ? size : 0;
        if (!m_filtered)
            return false;
    }
    const std::size_t rowWords = std::size_t(image.width()) * 2;
    if (rowWords > m_rowsCapacity) {
        m_rows.reset(new (std::nothrow) std::uint32_t[rowWords]);
        m_rowsCapacity = m_rows ? rowWords : 0;
        if (!m_rows)
            return false;
    }
    m_filteredSize = size;
    m_channels = channels;
    auto* rowBytes = reinterpret_cast<std::uint8_t*>(m_rows.get());
    if (channels == 4) {
        filterWordsWithAlpha(image, m_filtered.get(), m_rows.get());
        return true;
    }
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        filterWords(image, m_filtered.get(), rowBytes);
        return true;
    case QImage::Format_RGB888:
        filterBytes(image, m_filtered.get());
        return true;
    default:
        break;
    }
    const QImage words = image.convertToFormat(QImage::Format_RGB32);
    if (words.isNull())
        return false;
    filterWords(words, m_filtered.get(), rowBytes);
    return true;
}

bool PngEncoder::encode(const QImage& image, QByteArray& out)
{
    out.resize(0);
    m_filteredSize = 0;
    if (image.isNull())
        return false;
    // Alpha is kept only when some pixel needs it: opaque slides stay RGB.
    QImage words;
    int channels = 3;
    if (image.hasAlphaChannel()) {
        const bool direct =
            image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32;
        words = direct ? image : image.convertToFormat(QImage::Format_ARGB32);
        if (words.isNull())
            return false;
        if (hasSeeThroughPixel(words))
            channels = 4;
    }
    if (!filterRows(channels == 4 ? words : (words.isNull() ? image : words), channels))
        return false;
    // One stateless deflate call takes at most 4 GiB in and out.
    const std::size_t bound = deflateBound(m_filteredSize);
    if (bound > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (!m_levelBuffer)
        m_levelBuffer.reset(new (std::nothrow) std::uint8_t[kLevelBufferSize]);
    if (!m_levelBuffer)
        return false;

    constexpr std::size_t header = sizeof(kSignature) + (12 + 13) + 8; // signature, IHDR, IDAT head
    constexpr std::size_t trailer = 4 + 12;                            // IDAT CRC, IEND
    out.resize(qsizetype(header + bound + trailer));
    auto* base = reinterpret_cast<std::uint8_t*>(out.data());

    std::uint8_t* p = base;
    std::memcpy(p, kSignature, sizeof(kSignature));
    p += sizeof(kSignature);

    std::memcpy(p + 4, "IHDR", 4);
    putU32(p + 8, std::uint32_t(image.width()));
    putU32(p + 12, std::uint32_t(image.height()));
    p[16] = 8; // bit depth
    p[17] = channels == 4 ? 6 : 2; // colour type: RGBA or RGB
    p[18] = 0; // deflate
    p[19] = 0; // adaptive filtering
    p[20] = 0; // no interlace
    p += finishChunk(p, 13);

    std::memcpy(p + 4, "IDAT", 4);
    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.next_in = m_filtered.get();
    stream.avail_in = std::uint32_t(m_filteredSize);
    stream.next_out = p + 8;
    stream.avail_out = std::uint32_t(bound);
    stream.level = 1;
    stream.level_buf = m_levelBuffer.get();
    stream.level_buf_size = kLevelBufferSize;
    stream.gzip_flag = IGZIP_ZLIB;
    stream.end_of_stream = 1;
    stream.flush = NO_FLUSH;
    if (isal_deflate_stateless(&stream) != COMP_OK || stream.avail_in != 0) {
        out.resize(0);
        return false;
    }
    p += finishChunk(p, stream.total_out);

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
