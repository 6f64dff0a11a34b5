#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace fw {

// Decodes part of a JPEG file at full scale straight into RGB32, working out
// only the columns (and skipping the rows) the part needs: the export reads a
// landscape photo's middle for a portrait slide about twice as fast this way.
// Any thread.
class JpegCropReader {
public:
    // The part `crop` (pixels of the file as stored) into `into` (its storage
    // reused when it has that size). False when the file is not a JPEG this
    // reader decodes (CMYK, damaged, missing): the caller then falls back to
    // QImageReader.
    static bool read(const QString& path, const QRect& crop, QImage& into);
};

} // namespace fw
