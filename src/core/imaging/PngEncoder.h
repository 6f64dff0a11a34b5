#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>

struct libdeflate_compressor;

namespace fw {

// Fast PNG writer for slide images: the Up filter on every row, one IDAT
// compressed by libdeflate at level 1. Opaque images are written as 8-bit RGB;
// an image with any see-through pixel (a slide's rounded corners) as 8-bit
// RGBA with straight alpha, so the corners stay transparent. The file carries
// the image's pixel size (its device pixel ratio is ignored).
// Keeps its working buffers between calls; one encoder per thread.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Writes the PNG file bytes into out (its capacity is reused when out is
    // not shared). False, with out emptied, for a null image or when the
    // compressor cannot be made.
    bool encode(const QImage& image, QByteArray& out);
    // Convenience: a fresh byte array, empty on failure.
    QByteArray encode(const QImage& image);

private:
    bool filterRows(const QImage& image, int channels);

    libdeflate_compressor* m_compressor = nullptr;
    std::unique_ptr<std::uint8_t[]> m_filtered; // filter byte + RGB(A) per row
    std::size_t m_filteredCapacity = 0;
};

} // namespace fw
