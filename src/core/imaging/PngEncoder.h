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

    // The Up-filtered rows the IDAT stream would compress (filter byte + RGB
    // or RGBA per row) and their channel count, for comparing deflate
    // implementations on the same input. Empty for a null image.
    QByteArray filteredRows(const QImage& image, int* channels = nullptr);

private:
    // The image in a format the row filter reads, and 3 or 4 channels.
    bool prepare(const QImage& image, QImage& source, int& channels);

    std::unique_ptr<std::uint8_t[]> m_levelBuffer; // the compressor's hash tables
    std::unique_ptr<std::uint32_t[]> m_rows;       // the previous and the current row
    std::size_t m_rowsCapacity = 0;
    std::unique_ptr<std::uint8_t[]> m_band; // filtered rows on their way to the compressor
    std::size_t m_bandCapacity = 0;
};

} // namespace fw
