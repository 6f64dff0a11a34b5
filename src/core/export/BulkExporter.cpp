/*
 * Turns a list of slideshows into one ordered run of pipeline steps: for each slideshow, an action
 * that makes its folders, then its slides. Slides are copied into jobs while the steps are queued,
 * so the run needs nothing more from the slideshows. The folder actions share one error slot with
 * the finish handler, which passes its value to the caller. A blocking variant queues a single
 * slideshow's slides with no folder step.
 */
#include "core/export/BulkExporter.h"

#include "core/export/ExportFolderOpener.h"
#include "core/export/ExportPipeline.h"
#include "core/export/SlideExporter.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"

#include "core/model/PrintLine.h"

#include <QDir>
#include <QFile>
#include <QTextBoundaryFinder>
#include <QPointer>

namespace fw {

namespace {

// Adds one slideshow's slides, numbered by ascending order from 1.
void addSlides(ExportPipeline& pipeline, const Slideshow& slideshow, const QString& folder)
{
    const QDir dir(folder);
    const AspectRatio ratio = slideshow.effectiveAspectRatio();
    int position = 0;
    // The number is taken before anything is drawn, so a slide that is later skipped leaves a gap:
    // if the second fails, Slide_1.png and Slide_3.png remain.
    for (const auto& slide : slideshow.sortedSlides())
        pipeline.addSlide(SlideExporter::makeJob(*slide, ratio, dir.filePath(SlideExporter::slideFileName(++position))));
}

// A failed slide file is passed over; the export goes on.
bool writeIgnoringFailure(const SlideExportJob& job, const QByteArray& png)
{
    // The returned error is dropped on purpose; returning false here would stop the pipeline.
    SlideExporter::writeFile(job.filePath, png);
    return true;
}

} // namespace

QString BulkExporter::batchFolderName(const Slideshow& slideshow)
{
    const QString unknown = QStringLiteral("Unknown Batch");
    // This covers only a missing name; one that is present but empty is caught by the check below.
    QString name = slideshow.batchName().value_or(unknown);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // "." and ".." would write beside or above the destination, an empty name
    // into the destination itself, and a NUL would cut the path short.
    name.remove(QChar(u'\0'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return unknown;
    // A file name holds at most 255 bytes: cut a longer one at the last whole
    // character (grapheme) that fits, so the slideshow is still written.
    constexpr qsizetype maxBytes = 255;
    // The limit is in encoded bytes, not QChars: with UTF-8, 100 characters of 3 bytes each make
    // 300 bytes, and the loop keeps 85 of them.
    if (QFile::encodeName(name).size() > maxBytes) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        qsizetype fits = 0;
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
            if (QFile::encodeName(name.left(at)).size() > maxBytes)
                break;
            fits = at;
        }
        name.truncate(fits);
        // A first grapheme longer than the limit by itself leaves nothing after the cut.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return unknown;
    }
    return name;
}

QString BulkExporter::slideshowFolderName(int position)
{
    return QStringLiteral("Slideshow_%1").arg(position);
}

void BulkExporter::exportSlideshows(const std::vector<std::shared_ptr<Slideshow>>& slideshows,
                                    const QString& destination, Completion done)
{
    // On the heap because the run outlives this call; the finish handler disposes of it.
    auto* pipeline = new ExportPipeline(&writeIgnoringFailure);
    auto failure = std::make_shared<std::optional<ExportError>>();
    const QDir root(destination);
    int position = 0;
    for (const auto& slideshow : slideshows) {
        const QString batchFolder = root.filePath(batchFolderName(*slideshow));
        // The count runs on across batches, so batches A, A, B give A/Slideshow_1, A/Slideshow_2
        // and B/Slideshow_3, and slideshows sharing a batch never collide.
        const QString folder = QDir(batchFolder).filePath(slideshowFolderName(++position));
        // Queued ahead of the slides because writeFile does not create folders.
        pipeline->addAction([failure, batchFolder, folder]() {
            *failure = SlideExporter::makeFolder(batchFolder);
            if (!*failure)
                *failure = SlideExporter::makeFolder(folder);
            return !failure->has_value();
        });
        addSlides(*pipeline, *slideshow, folder);
    }
    pipeline->start([pipeline, failure, destination, done = std::move(done)](bool completed) {
        // Deferred, since this handler is still being called by the pipeline itself.
        pipeline->deleteLater();
        if (completed)
            openExportFolder(destination);
        if (done)
            done(completed ? std::nullopt : *failure);
    });
}

void BulkExporter::exportSlides(const Slideshow& slideshow, const QString& folder)
{
    ExportPipeline pipeline(&writeIgnoringFailure);
    addSlides(pipeline, slideshow, folder);
    pipeline.runBlocking();
}

void BulkExporter::runBatchExport(std::vector<std::shared_ptr<Slideshow>> slideshows, const QString& destination,
                                 QObject* context, std::function<void(bool)> setExporting)
{
    if (setExporting)
        setExporting(true);
    // A QPointer is null both for no context and for a destroyed one; this tells the two apart.
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    BulkExporter::exportSlideshows(slideshows, destination,
                                   [setExporting, hasContext, guard](std::optional<ExportError> error) {
                                       if (error)
                                           printLine(QStringLiteral("Export failed: ") + error->description());
                                       // The flag's owner may have gone while the export ran.
                                       if (setExporting && (!hasContext || guard))
                                           setExporting(false);
                                   });
}

} // namespace fw
