#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fw {

// Fast PNG writer for slide images: the Up filter on every row, one IDAT
// compressed by ISA-L's deflate at level 1 in the zlib wrapper. Opaque images
// are written as 8-bit RGB; an image with any see-through pixel (a slide's
// rounded corners) as 8-bit RGBA with straight alpha, so the corners stay
// transparent. The file carries the image's pixel size (its device pixel
// ratio is ignored). Keeps its working buffers between calls; one encoder per
// thread.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Writes the PNG file bytes into out (its capacity is reused when out is
    // not shared). False, with out emptied, for a null image, an image too
    // large for one deflate stream (4 GiB of rows) or when memory runs out.
    bool encode(const QImage& image, QByteArray& out);
    // Convenience: a fresh byte array, empty on failure.
    QByteArray encode(const QImage& image);

    // The filtered rows of the last encode (filter byte + RGB or RGBA per
    // row) and their channel count: what the IDAT stream compresses. For
    // comparing deflate implementations on the same input.
    const std::uint8_t* filteredRows() const { return m_filtered.get(); }
    std::size_t filteredSize() const { return m_filteredSize; }
    int channels() const { return m_channels; }

private:
    bool filterRows(const QImage& image, int channels);

    std::unique_ptr<std::uint8_t[]> m_filtered; // filter byte + RGB(A) per row
    std::size_t m_filteredCapacity = 0;
    std::size_t m_filteredSize = 0;
    int m_channels = 0;
    std::unique_ptr<std::uint8_t[]> m_levelBuffer; // the compressor's hash tables
    std::unique_ptr<std::uint32_t[]> m_rows;       // two straight-RGBA rows
    std::size_t m_rowsCapacity = 0;
};

} // namespace fw
