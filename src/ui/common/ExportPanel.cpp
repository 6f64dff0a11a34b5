#include "ui/common/ExportPanel.h"

#include "core/export/BulkExporter.h"
#include "core/export/SlideExporter.h"
#include "core/model/Slideshow.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace fw {

namespace {

// Qt's save dialog steps into an existing folder named in its name field
// instead of accepting it; exporting into such a folder again is a normal
// choice (same-named files are replaced, others stay), so accept it.
class ExportFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

QFileDialog* makeDialog(QWidget* parent, const QString& prompt, const QString& message, const QString& name)
{
    auto* dialog = new ExportFileDialog(parent);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile); // a new folder may be named; creating folders stays allowed
    dialog->setOption(QFileDialog::DontConfirmOverwrite); // exporting into a folder again replaces its slides
    dialog->setLabelText(QFileDialog::Accept, prompt);
    dialog->setWindowTitle(message);
    dialog->setAccessibleName(message);
    dialog->selectFile(name);
    return dialog;
}

QString chosenPath(const QFileDialog& dialog)
{
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace

QString ExportPanel::proposedSlideshowFolderName(const QDateTime& now)
{
    return QStringLiteral("Slideshow_") + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QString ExportPanel::proposedBatchFolderName(const QString& groupName)
{
    return QStringLiteral("Export_") + groupName;
}

QFileDialog* ExportPanel::makeSlideshowDialog(QWidget* parent)
{
    return makeDialog(parent, QStringLiteral("Export"),
                      QStringLiteral("Choose a folder name and location for exported slides"),
                      proposedSlideshowFolderName(QDateTime::currentDateTime()));
}

QFileDialog* ExportPanel::makeBatchDialog(const QString& groupName, QWidget* parent)
{
    return makeDialog(parent, QStringLiteral("Export Batch"), QStringLiteral("Choose a location for the batch export"),
                      proposedBatchFolderName(groupName));
}

void ExportPanel::presentExportPanel(const std::shared_ptr<Slideshow>& slideshow, QWidget* parent)
{
    QFileDialog* dialog = makeSlideshowDialog(parent);
    // accepted comes once the dialog is hidden: the export never runs under it.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, slideshow]() {
        const QString path = chosenPath(*dialog);
        if (!path.isEmpty())
            SlideExporter::writeSlideImages(*slideshow, path);
    });
    dialog->open();
}

void ExportPanel::exportBatch(std::vector<std::shared_ptr<Slideshow>> slideshows, const QString& groupName,
                              QWidget* parent, std::function<void(bool)> setExporting)
{
    QFileDialog* dialog = makeBatchDialog(groupName, parent);
    // The export outlives the dialog: its completion is tied to the caller.
    QPointer<QWidget> caller(parent);
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, slideshows = std::move(slideshows), caller, setExporting = std::move(setExporting)]() {
                         const QString path = chosenPath(*dialog);
                         if (!path.isEmpty())
                             BulkExporter::runBatchExport(slideshows, path, caller.data(), setExporting);
                     });
    dialog->open();
}

} // namespace fw
