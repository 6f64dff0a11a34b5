/*
 * Takes a slide from model object to PNG file in separate stages: a job copied from the slide, an
 * image drawn from the job, encoded bytes, and a file. Drawing and encoding work on buffers that
 * pool threads reuse between slides, so whatever leaves those buffers is copied out. Folder and
 * file failures come back as values, while a slide that cannot be drawn comes back as an empty
 * result. The single-slideshow export at the end feeds these stages to a pipeline and stops at the
 * first folder or file failure.
 */
#include "core/export/SlideExporter.h"

#include "core/export/ExportFolderOpener.h"
#include "core/export/ExportPipeline.h"
#include "core/imaging/ImageLoader.h"
#include "core/imaging/PngEncoder.h"
#include "core/model/PrintLine.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace fw {

QSize SlideExporter::exportFrameSize(AspectRatio ratio)
{
    const QSizeF units = AspectRatios::units(ratio);
    // A ratio of 9 by 16 units gives 1080 by 1920 points, which the render scale of 2 turns into
    // 2160 by 3840 pixels.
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

// The large buffers of one slide. Pool threads keep theirs from slide to
// slide (a fresh 33-48 MB image costs tens of milliseconds in page faults)
// until the pool lets the thread go; the main thread, which may help out
// while it waits, never keeps them.
struct WorkBuffers {
    QImage background; // the decoded photo
    QImage rendered;
    PngEncoder encoder;
    QByteArray png;
};

template <typename F>
auto withBuffers(F&& f)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no main thread to compare with, so the buffers are local
    // then too.
    if (!app || QThread::currentThread() == app->thread()) {
        WorkBuffers local;
        return f(local);
    }
    thread_local WorkBuffers buffers;
    return f(buffers);
}

// Any thread. Draws into buffers.rendered, reusing it when it has the right size.
bool renderInto(const SlideExportJob& job, WorkBuffers& buffers, TextLayerCache* textCache)
{
    const QSizeF frame(SlideExporter::exportFrameSize(job.aspectRatio));
    // The photo is read at the size and crop the frame shows: no more is drawn.
    const bool haveImage =
        job.imageURL && ImageLoader::readToFill(*job.imageURL, (frame * SlideExporter::exportRenderScale).toSize(),
                                                true, buffers.background);
    // A failed read passes null rather than the buffer, which may still hold an earlier slide's
    // photo.
    SlidePainter::renderSlideInto(buffers.rendered, frame, SlideExporter::exportRenderScale, job.content,
                                  haveImage ? &buffers.background : nullptr, job.fallback, textCache);
    return !buffers.rendered.isNull();
}

} // namespace

QImage SlideExporter::readBackground(const QString& path, QSize pixels)
{
    QImage image;
    ImageLoader::readToFill(path, pixels, true, image);
    return image;
}

QImage SlideExporter::renderSlide(const SlideExportJob& job, TextLayerCache* textCache)
{
    // Local buffers, because the image itself is returned and must not share pixels with a buffer
    // that the next slide draws over.
    WorkBuffers buffers;
    if (!renderInto(job, buffers, textCache))
        return {};
    return buffers.rendered;
}

QByteArray SlideExporter::renderSlidePng(const SlideExportJob& job, TextLayerCache* textCache)
{
    return withBuffers([&job, textCache](WorkBuffers& buffers) {
        if (!renderInto(job, buffers, textCache) || !buffers.encoder.encode(buffers.rendered, buffers.png))
            return QByteArray();
        // A right-sized copy; the large working buffer stays with the thread.
        return QByteArray(buffers.png.constData(), buffers.png.size());
    });
}

std::optional<ExportError> SlideExporter::makeFolder(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path fsPath(QFile::encodeName(path).toStdString());
    std::filesystem::create_directories(fsPath, ec);
    // Catches a path that exists but is no folder. The second test of ec keeps the system's own
    // reason when is_directory itself fails.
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
    // Written data may still sit in QFile's buffer, so a full disk can show up only at the flush.
    if (file.write(data) != data.size() || !file.flush()) {
        // Saved first, because closing the file clears the error string.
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
        // The writer runs on this thread inside runBlocking, so it can set the local failure by
        // reference without a lock.
        ExportPipeline pipeline([&failure](const SlideExportJob& job, const QByteArray& png) {
            failure = writeFile(job.filePath, png);
            return !failure.has_value();
        });
        const QDir dir(folder);
        const AspectRatio ratio = slideshow.effectiveAspectRatio();
        int position = 0;
        for (const auto& slide : slideshow.sortedSlides())
            pipeline.addSlide(makeJob(*slide, ratio, dir.filePath(slideFileName(++position))));
        pipeline.runBlocking();
    }
    if (failure) {
        printLine(QStringLiteral("Failed to export: ") + failure->localizedDescription());
        return false;
    }
    // Reached for a slideshow without slides as well: its empty folder is made and opened.
    openExportFolder(folder);
    return true;
}

} // namespace fw
