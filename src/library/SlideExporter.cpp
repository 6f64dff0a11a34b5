/*
 * Turns a slideshow into numbered PNG files in a folder. writeSlideImages makes the folder, packs
 * each slide into a job and runs the jobs through an ExportPipeline, whose writer callback stores
 * the bytes. Drawing works from the job alone, not from the Slide, and reuses per-thread buffers.
 * The first folder or file error ends the export and is printed; otherwise the folder is opened.
 */
#include "library/SlideExporter.h"

#include "library/ExportFolderOpener.h"
#include "library/ExportPipeline.h"
#include "library/PngEncoder.h"
#include "model/PrintLine.h"
#include "model/Slide.h"
#include "model/Slideshow.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <filesystem>
#include <system_error>

namespace fw {

QSize SlideExporter::exportFrameSize(AspectRatio ratio)
{
    // The ratio's units are scaled by 120, so units of 16 by 9 would give 1920 by 1080.
    const QSizeF units = AspectRatios::units(ratio);
    return QSize(qRound(units.width() * 120), qRound(units.height() * 120));
}

QString SlideExporter::slideFileName(int position)
{
    return QStringLiteral("Slide_%1.png").arg(position);
}

SlideExportJob SlideExporter::makeJob(const Slide& slide, AspectRatio ratio, const QString& filePath)
{
    SlideExportJob job;
    job.content = SlideContent::fromSlide(slide);
    job.aspectRatio = ratio;
    job.imageURL = slide.imageURL();
    job.fallback = SlidePainter::fallbackBackground(slide);
    job.filePath = filePath;
    return job;
}

namespace {

// Any thread. Draws into `target`, reusing it when it has the right size.
bool renderInto(const SlideExportJob& job, QImage& target)
{
    // The decoded photo is the largest buffer of an export; reading into the
    // same image again lets the reader skip a fresh allocation.
    thread_local QImage background;
    // The per-thread background may still hold an earlier slide's photo, so this flag, not the
    // image itself, decides whether it is drawn. With no URL or a failed read the job's fallback
    // is used.
    bool haveImage = false;
    if (job.imageURL) {
        QImageReader reader(*job.imageURL);
        // Applies the orientation stored in the photo's metadata, which the reader ignores by
        // default.
        reader.setAutoTransform(true);
        haveImage = reader.read(&background);
    }
    SlidePainter::renderSlideInto(target, QSizeF(SlideExporter::exportFrameSize(job.aspectRatio)),
                                  SlideExporter::exportRenderScale, job.content, haveImage ? &background : nullptr,
                                  job.fallback);
    return !target.isNull();
}

} // namespace

QImage SlideExporter::renderSlide(const SlideExportJob& job)
{
    QImage image;
    if (!renderInto(job, image))
        return {};
    return image;
}

QByteArray SlideExporter::renderSlidePng(const SlideExportJob& job)
{
    thread_local QImage rendered;
    if (!renderInto(job, rendered))
        return {};
    thread_local PngEncoder encoder;
    thread_local QByteArray buffer;
    if (!encoder.encode(rendered, buffer))
        return {};
    // A right-sized copy; the large working buffer stays with the thread.
    return QByteArray(buffer.constData(), buffer.size());
}

std::optional<ExportError> SlideExporter::makeFolder(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path fsPath(QFile::encodeName(path).toStdString());
    std::filesystem::create_directories(fsPath, ec);
    // An existing non-folder at the path must count as an error. The last !ec keeps an error
    // raised by is_directory itself from being overwritten with not_a_directory.
    if (!ec && !std::filesystem::is_directory(fsPath, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec)
        return std::nullopt;
    return ExportError{ExportError::Kind::folder, path, QString::fromStdString(ec.message())};
}

std::optional<ExportError> SlideExporter::writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ExportError{ExportError::Kind::file, path, file.errorString()};
    // QFile buffers writes, so a full disk may only show at the flush.
    if (file.write(data) != data.size() || !file.flush()) {
        // Taken before close(), which can reset the error text.
        const QString reason = file.errorString();
        file.close();
        return ExportError{ExportError::Kind::file, path, reason};
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return ExportError{ExportError::Kind::file, path, file.errorString()};
    return std::nullopt;
}

bool SlideExporter::writeSlideImages(const Slideshow& slideshow, const QString& folder)
{
    std::optional<ExportError> failure = makeFolder(folder);
    if (!failure) {
        // The callback records the error in the local failure, and returning false stops the run,
        // so later slides are not written.
        ExportPipeline pipeline([&failure](const SlideExportJob& job, const QByteArray& png) {
            failure = writeFile(job.filePath, png);
            return !failure.has_value();
        });
        const QDir dir(folder);
        const AspectRatio ratio = slideshow.effectiveAspectRatio();
        int position = 0;
        // The number is raised before use, so the first file is Slide_1.png. Numbers are fixed
        // before drawing; a slide the pipeline skips leaves a gap rather than renaming those after
        // it.
        for (const auto& slide : slideshow.sortedSlides())
            pipeline.addSlide(makeJob(*slide, ratio, dir.filePath(slideFileName(++position))));
        pipeline.runBlocking();
    }
    if (failure) {
        printLine(QStringLiteral("Failed to export: ") + failure->localizedDescription());
        return false;
    }
    openExportFolder(folder);
    return true;
}

} // namespace fw
