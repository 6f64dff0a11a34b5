#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace fw {

// Reads PNG files too large to decode whole: row by row, averaging the file's
// pixels into an image of the size wanted, so memory grows with the result,
// not with the file. Interlaced files are read pass by pass into sums the
// size of the result. Any thread.
class PngBandReader {
public:
    // Whether the file starts with the PNG signature.
    static bool isPng(const QString& path);
    // The part `crop` (file pixels) of the file, scaled to `outSize` (each
    // result pixel the mean of the file pixels it covers, in premultiplied
    // colour), as ARGB32_Premultiplied, or RGB32 when the file has no alpha.
    // Null when the file cannot be read or the sizes are empty or out of range.
    static QImage read(const QString& path, const QRect& crop, QSize outSize);
};

} // namespace fw
