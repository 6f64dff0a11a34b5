#include "core/imaging/PngEncoder.h"

#include <libdeflate.h>

#include <QRgb>
#include <bit>
#include <cstring>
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

// Up filter from 0xAARRGGBB words (RGB32 or premultiplied ARGB32).
void filterWords(const QImage& image, std::uint8_t* out)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        const auto* cur = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        *out++ = kFilterUp;
        if (y == 0) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = cur[x];
                out[0] = std::uint8_t(p >> 16);
                out[1] = std::uint8_t(p >> 8);
                out[2] = std::uint8_t(p);
                out += 3;
            }
            continue;
        }
        const auto* prev = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - 1));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = cur[x];
            const std::uint32_t q = prev[x];
            out[0] = std::uint8_t((p >> 16) - (q >> 16));
            out[1] = std::uint8_t((p >> 8) - (q >> 8));
            out[2] = std::uint8_t(p - q);
            out += 3;
        }
    }
}

// Whether any pixel of a 0xAARRGGBB image is not fully opaque.
bool hasSeeThroughPixel(const QImage& image)
{
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < w; ++x)
            all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u)
            return true;
    }
    return false;
}

// Up filter to straight RGBA from 0xAARRGGBB words, premultiplied or not.
void filterWordsWithAlpha(const QImage& image, std::uint8_t* out)
{
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const int w = image.width();
    const int h = image.height();
    const std::size_t rowBytes = std::size_t(w) * 4;
    std::unique_ptr<std::uint32_t[]> rows(new std::uint32_t[std::size_t(w) * 2]);
    std::uint32_t* prev = rows.get();
    std::uint32_t* cur = rows.get() + w;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        // 0xAARRGGBB to the bytes R, G, B, A: swap red and blue, then store
        // little-endian. Only the few see-through pixels need unpremultiplying.
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = src[x];
            if (premultiplied && (p >> 24) != 0xFF)
                p = qUnpremultiply(p);
            cur[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
        if constexpr (std::endian::native == std::endian::big)
            for (int x = 0; x < w; ++x)
                cur[x] = __builtin_bswap32(cur[x]);
        *out++ = kFilterUp;
        const auto* c = reinterpret_cast<const std::uint8_t*>(cur);
        const auto* q = reinterpret_cast<const std::uint8_t*>(prev);
        if (y == 0) {
            std::memcpy(out, c, rowBytes);
        } else {
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = std::uint8_t(c[i] - q[i]);
        }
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
        if (y == 0) {
            std::memcpy(out, cur, rowBytes);
        } else {
            const std::uint8_t* prev = image.constScanLine(y - 1);
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = std::uint8_t(cur[i] - prev[i]);
        }
        out += rowBytes;
    }
}

} // namespace

PngEncoder::PngEncoder() = default;

PngEncoder::~PngEncoder()
{
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

bool PngEncoder::filterRows(const QImage& image, int channels)
{
    const std::size_t size = (std::size_t(image.width()) * std::size_t(channels) + 1) * std::size_t(image.height());
    if (size > m_filteredCapacity) {
        m_filtered.reset(new (std::nothrow) std::uint8_t[size]);
        m_filteredCapacity = m_filtered ? size : 0;
        if (!m_filtered)
            return false;
    }
    if (channels == 4) {
        filterWordsWithAlpha(image, m_filtered.get());
        return true;
    }
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        filterWords(image, m_filtered.get());
        return true;
    case QImage::Format_RGB888:
        filterBytes(image, m_filtered.get());
        return true;
    default:
        break;
    }
    const QImage words = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    if (words.isNull())
        return false;
    filterWords(words, m_filtered.get());
    return true;
}

bool PngEncoder::encode(const QImage& image, QByteArray& out)
{
    out.resize(0);
    if (image.isNull())
        return false;
    if (!m_compressor)
        m_compressor = libdeflate_alloc_compressor(1);
    if (!m_compressor)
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
    if (!filterRows(channels == 4 ? words : image, channels))
        return false;

    const std::size_t filteredSize =
        (std::size_t(image.width()) * std::size_t(channels) + 1) * std::size_t(image.height());
    const std::size_t bound = libdeflate_zlib_compress_bound(m_compressor, filteredSize);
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
    const std::size_t compressed =
        libdeflate_zlib_compress(m_compressor, m_filtered.get(), filteredSize, p + 8, bound);
    if (compressed == 0) {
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
