#pragma once

#include "core/export/ExportError.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace fw {

class Slideshow;

// The batch export: a folder tree of slide files for a list of slideshows.
// Type-level operations only; main thread.
class BulkExporter {
public:
    using Completion = std::function<void(std::optional<ExportError> error)>;

    // The batch folder of a slideshow: its batchName, or "Unknown Batch" when
    // it has none, with every "/" replaced by "-". The result is always one
    // new folder inside the destination: NUL characters are dropped, and a
    // name that is then empty, "." or ".." becomes "Unknown Batch", and a
    // name longer than a file name may be (255 bytes) is cut to fit, at a
    // whole character.
    static QString batchFolderName(const Slideshow& slideshow);
    // "Slideshow_<position>", position counted from 1 across the whole list.
    static QString slideshowFolderName(int position);

    // Writes destination/<batch folder>/Slideshow_<i>/Slide_<n>.png for every
    // slideshow in the order given, then opens the destination. Returns at
    // once and leaves this thread free: slides are drawn on the export pool,
    // folders made and files written in order on the run's own thread. A folder that
    // cannot be made ends the export with that error (earlier slideshows stay
    // written, the destination is not opened); a file that cannot be written is
    // passed over. The slideshows are read now; later edits do not show.
    // `done` runs on this thread when the export ends.
    static void exportSlideshows(const std::vector<std::shared_ptr<Slideshow>>& slideshows,
                                 const QString& destination, Completion done);

    // Sets the caller's exporting flag, runs exportSlideshows, prints
    // "Export failed: <error>" when it stops on a folder, and clears the flag.
    // The flag is not touched once `context` (the flag's owner) is gone.
    static void runBatchExport(std::vector<std::shared_ptr<Slideshow>> slideshows, const QString& destination,
                               QObject* context, std::function<void(bool)> setExporting);

    // Writes one slideshow's slide files into folder (which must exist),
    // passing over files that cannot be written. Blocks until done; reports
    // nothing.
    static void exportSlides(const Slideshow& slideshow, const QString& folder);
};

} // namespace fw
