#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>

struct libdeflate_compressor;

namespace fw {

// Fast PNG writer for slide images: the Up filter on every row (vector
// loops), one IDAT compressed by libdeflate at level 1 in the zlib wrapper,
// which gives the same bytes for the same pixels on every run. Opaque images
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
    // not shared). False, with out emptied, for a null image, an image whose
    // stream would pass a chunk's 4 GiB, or when memory runs out.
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

    libdeflate_compressor* m_compressor = nullptr;
    std::unique_ptr<std::uint32_t[]> m_rows; // the previous and the current row
    std::size_t m_rowsCapacity = 0;
    std::unique_ptr<std::uint8_t[]> m_filtered; // filter byte + RGB(A) per row
    std::size_t m_filteredCapacity = 0;
};

} // namespace fw
