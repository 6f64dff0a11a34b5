#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QDateTime;
class QFileDialog;
class QObject;
class QWidget;

namespace fw {

class Slideshow;

// The save dialogs in front of the two exports. The chosen path is the
// folder to write into; it is made when missing.
class ExportPanel {
public:
    // "Slideshow_yyyy-MM-dd_HH-mm-ss" for the given local time.
    static QString proposedSlideshowFolderName(const QDateTime& now);
    // "Export_<group name as the gallery shows it>".
    static QString proposedBatchFolderName(const QString& groupName);

    // The editor's Export action: asks for a new folder's name and place and
    // runs the single export when the user confirms. Returns at once.
    static void presentExportPanel(const std::shared_ptr<Slideshow>& slideshow, QWidget* parent);

    // A gallery group's Export Batch action: asks for a destination and then
    // runs BulkExporter::runBatchExport with the slideshows (in gallery order). Returns at once.
    static void exportBatch(std::vector<std::shared_ptr<Slideshow>> slideshows, const QString& groupName,
                            QWidget* parent, std::function<void(bool)> setExporting);

    // The configured, not yet shown, dialogs (deleted when closed).
    static QFileDialog* makeSlideshowDialog(QWidget* parent);
    static QFileDialog* makeBatchDialog(const QString& groupName, QWidget* parent);
};

} // namespace fw
