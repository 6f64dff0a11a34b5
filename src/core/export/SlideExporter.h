#pragma once

#include "core/export/ExportError.h"
#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"
#include "core/rendering/SlidePainter.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace fw {

class Slide;
class Slideshow;
class TextLayerCache;

// One slide to export, copied out of the store on the main thread so that it
// can be drawn on any thread while the user goes on editing.
struct SlideExportJob {
    SlideContent content;
    AspectRatio aspectRatio = AspectRatio::tiktok;
    std::optional<QString> imageURL;
    BackgroundKind fallback = BackgroundKind::systemGray; // when the image cannot be read
    QString filePath; // where the PNG goes
};

// Turning slides into PNG files, shared by the single and the batch export.
class SlideExporter {
public:
    // The frame a slide is drawn in, in points: 120 per unit of the ratio.
    static QSize exportFrameSize(AspectRatio ratio);
    // Pixels per point of the export render.
    static constexpr double exportRenderScale = 2.0;
    // "Slide_<position>.png", position counted from 1.
    static QString slideFileName(int position);

    // Main thread. The slide's fields and image file as they are now.
    static SlideExportJob makeJob(const Slide& slide, AspectRatio ratio, const QString& filePath);
    // Any thread. A slide's photo as the export reads it to fill `pixels`:
    // the centred part the frame shows, scaled down to cover it.
    static QImage readBackground(const QString& path, QSize pixels);
    // Any thread. Reads the image file synchronously, then draws the slide at
    // frame × scale pixels with that image as its background (the renderer's
    // fallback when the file is missing or not an image). Null if it cannot draw.
    // Text layers come from `textCache` when one is given (the same pixels).
    static QImage renderSlide(const SlideExportJob& job, TextLayerCache* textCache = nullptr);
    // Any thread. renderSlide, encoded with this thread's encoder; empty means
    // the slide is skipped.
    static QByteArray renderSlidePng(const SlideExportJob& job, TextLayerCache* textCache = nullptr);

    // Makes the folder with any missing parents; an existing folder is fine.
    static std::optional<ExportError> makeFolder(const QString& path);
    // Writes the file, replacing one of the same name.
    static std::optional<ExportError> writeFile(const QString& path, const QByteArray& data);

    // The single-slideshow export: makes the folder, writes every slide in
    // ascending order as Slide_1.png, Slide_2.png, ..., then opens the folder.
    // A folder or file failure prints "Failed to export: <description>", stops
    // and leaves the folder unopened. Blocks until done; drawing runs on the
    // export thread pool. True when it ran to its end.
    static bool writeSlideImages(const Slideshow& slideshow, const QString& folder);
};

} // namespace fw
