/*
 * Builds the asset screen from a title above a grid and keeps the grid in step with a live query
 * on the model context. A change in the query replaces the model's rows, and a model reset puts a
 * fresh add tile into the last cell. That tile, or a plain Return, Enter or Space on its cell,
 * opens the file picker, whose result comes back through a callback and is imported file by file.
 * Imports and deletions go to the context and leave the grid alone; it follows through the query.
 */
#include "ui/common/ScreenHeader.h"
#include "ui/library/AssetLibraryView.h"

#include "ui/common/KeyboardContextMenu.h"
#include "ui/library/AddAssetTile.h"
#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "core/app/Updater.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

namespace {

// Written after a pick and read when the next dialog opens, so both places must use this one key.
const QString importFolderKey = QStringLiteral("importFolder");

// The minimum equals the 150 point image side of the library tile style, so a column is not
// narrower than its image. The edge padding keeps its default of 16.
AssetGridView::Columns libraryColumns()
{
    AssetGridView::Columns columns;
    columns.minimum = 150;
    columns.maximum = 200;
    columns.spacing = 20;
    columns.rowSpacing = 20;
    return columns;
}

} // namespace

AssetLibraryView::AssetLibraryView(ModelContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_filePicker(systemFilePicker())
{
    setObjectName(QStringLiteral("assetLibraryView"));
    setAccessibleName(QStringLiteral("Assets"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = ScreenHeader::title(QStringLiteral("Assets"), QStringLiteral("assetsTitle"), this);
    m_title->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(m_title);

    m_grid = new AssetGridView(AssetTileStyle::library(), libraryColumns(), this);
    m_grid->setObjectName(QStringLiteral("assetGrid"));
    m_grid->setAccessibleName(QStringLiteral("Assets"));
    m_model = new AssetGridModel(true, this);
    // The model is set before modelReset is connected below. Qt calls slots in the order of
    // connection, so the grid first drops its old index widgets and placeAddTile then adds the new
    // one; the other way round the new tile would be dropped at once.
    m_grid->setModel(m_model);
    ScreenHeader::routeContextMenus(m_grid, [this](const QPoint& at) { return contextMenuAt(at); });
    // The keyboard has no pointer position, so the centre of the tile's image stands in for it.
    // That point passes the image test in contextMenuAt.
    KeyboardContextMenu::install(m_grid, [this](const QModelIndex& tile) { return m_grid->tileImageRect(tile).center(); });
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    m_assets = m_context.query<Asset>({}, {}, this);
    connect(m_assets, &LiveQueryBase::changed, this, &AssetLibraryView::reload);
    connect(m_model, &QAbstractItemModel::modelReset, this, &AssetLibraryView::placeAddTile);
    reload();
    // Covers a first reload that causes no reset; if the tile is already in place the call returns
    // at once.
    placeAddTile();
}

AssetLibraryView::~AssetLibraryView() = default;

AddAssetTile* AssetLibraryView::addTile() const
{
    return m_addTile.data();
}

// Hands over the full result list, not a difference.
void AssetLibraryView::reload()
{
    m_model->setRows(m_assets->results());
}

void AssetLibraryView::placeAddTile()
{
    const QModelIndex index = m_model->index(m_model->addTileRow());
    // Both tests are needed. After a reset the old tile may still await deletion, so the pointer
    // is set while the cell has no widget; once it is gone both sides are null and would compare
    // equal, leaving the cell empty.
    if (m_addTile && m_grid->indexWidget(index) == m_addTile)
        return;
    // A new button needs its own connection to the importer. The grid takes ownership in
    // setIndexWidget, and the QPointer turns null when the grid deletes it.
    m_addTile = new AddAssetTile(m_grid->topInset());
    connect(m_addTile, &QAbstractButton::clicked, this, &AssetLibraryView::presentImporter);
    m_grid->setIndexWidget(index, m_addTile);
}

QString AssetLibraryView::imageNameFilter()
{
    QStringList patterns;
    // Both cases: cameras write "IMG_0001.JPG", and the dialog's matching may be case-sensitive.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format);
        patterns << QStringLiteral("*.") + suffix.toLower() << QStringLiteral("*.") + suffix.toUpper();
    }
    // A suffix without letters gives the same pattern in both cases. With png and jpg the filter
    // reads "Images (*.png *.PNG *.jpg *.JPG)".
    patterns.removeDuplicates();
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

QString AssetLibraryView::importStartFolder()
{
    const QString last = Updater::settings()->value(importFolderKey).toString();
    // The remembered folder may have been removed or its drive unplugged since the last import, so
    // it must still be a folder to be used.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

AssetLibraryView::FilePicker AssetLibraryView::systemFilePicker()
{
    // The dialog opens without blocking, and the answer arrives later through the finished signal.
    // Cancelling also calls done, with no files and no error, because presentImporter waits for
    // that call before it lets another dialog open.
    return [](QWidget* parent, std::function<void(const ImportResult&)> done) {
        auto* dialog = new QFileDialog(parent);
        dialog->setObjectName(QStringLiteral("assetImporter"));
        dialog->setAccessibleName(QStringLiteral("Import Images"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilter(imageNameFilter());
        dialog->setDirectory(importStartFolder());
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
            ImportResult picked;
            if (result == QDialog::Accepted)
                picked.files = dialog->selectedFiles();
            // A cancelled dialog leaves the remembered folder as it was. The picked files share a
            // folder, so the first one is enough.
            if (!picked.files.isEmpty())
                Updater::settings()->setValue(importFolderKey, QFileInfo(picked.files.first()).absolutePath());
            done(picked);
        });
        dialog->open();
    };
}

void AssetLibraryView::presentImporter()
{
    if (m_isImporterPresented || !m_filePicker)
        return;
    // Set before the picker runs, since a replaced picker may call back at once; set afterwards,
    // the flag would stay true and block later imports.
    m_isImporterPresented = true;
    // The view can be destroyed while the dialog is open, so the callback holds a guarded pointer
    // and does nothing once the view is gone.
    QPointer<AssetLibraryView> self(this);
    m_filePicker(this, [self](const ImportResult& result) {
        if (!self)
            return;
        self->m_isImporterPresented = false;
        self->handleImportResult(result);
    });
}

void AssetLibraryView::handleImportResult(const ImportResult& result)
{
    // An error wins over any files in the same result. An empty result without an error, as after
    // cancelling, falls through and imports nothing.
    if (result.error) {
        printLine(QStringLiteral("Error importing files: ") + *result.error);
        return;
    }
    // Each file by itself: one that fails to copy is reported and skipped.
    for (const QString& file : result.files)
        importAsset(file, m_context);
}

// Removes the dependent slideshows first, while their slides can still be matched to the asset,
// and the asset last. One dependent slide is enough to remove a whole slideshow: with two slides
// of this asset, one with its own image file and one without, the slideshow goes; if both have
// their own, it stays.
void AssetLibraryView::deleteAsset(const std::shared_ptr<Asset>& asset)
{
    if (!asset)
        return;
    // A slideshow depends on the asset when a slide shows it without an
    // image copy of its own; without the asset it would have nothing to show.
    for (const auto& slideshow : m_context.fetch<Slideshow>()) {
        if (slideshow->isDeleted())
            continue;
        const auto& slides = slideshow->slides();
        const bool dependent = std::any_of(slides.begin(), slides.end(), [&](const std::shared_ptr<Slide>& slide) {
            return slide->asset() && slide->asset()->id() == asset->id() && !slide->imageFilename();
        });
        if (!dependent)
            continue;
        printLine(QStringLiteral("Deleting dependent slideshow: ") + uuidText(slideshow->id()));
        m_context.remove(slideshow);
    }
    m_context.remove(asset);
}

bool AssetLibraryView::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys reach the add tile as the grid's last item: Return,
    // Enter or Space there opens the dialog, as on the tile itself.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool pressKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The numeric keypad's Enter carries the keypad modifier, so that one is masked out.
        // Shift, Control or another modifier leaves the key to the grid.
        if (pressKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && m_grid->currentIndex().row() == m_model->addTileRow()) {
            presentImporter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* AssetLibraryView::contextMenuAt(const QPoint& viewportPoint)
{
    const QModelIndex index = m_grid->tileImageAt(viewportPoint);
    const std::shared_ptr<Asset> asset = index.isValid() ? m_model->record(index.row()) : nullptr;
    if (!asset)
        return nullptr;
    // The menu can stay open while the asset goes away by another route. A weak pointer does not
    // keep the record alive, and the action checks again before it deletes.
    const std::weak_ptr<Asset> target = asset;
    return ScreenHeader::singleActionMenu(
        QStringLiteral("assetContextMenu"), QStringLiteral("Asset"), QStringLiteral("Delete"),
        QStringLiteral("deleteAssetAction"),
        [this, target] {
            if (auto a = target.lock(); a && !a->isDeleted())
                deleteAsset(a);
        },
        this);
}

} // namespace fw
