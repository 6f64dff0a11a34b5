#pragma once

#include "core/model/LiveQuery.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;

namespace fw {

class AddAssetTile;
class Asset;
class AssetGridModel;
class AssetGridView;
class ModelContext;

// What the file dialog hands back: the picked files in the dialog's order,
// or the reason it failed.
struct ImportResult {
    QStringList files;
    std::optional<QString> error;
};

// The Assets screen of the detail column: every asset as a tile in store
// order, then the dashed add tile that opens the file dialog for images. The
// context menu of a tile's image deletes the asset together with every
// slideshow that cannot show it without it.
class AssetLibraryView final : public QWidget {
    Q_OBJECT
public:
    // Opens the file dialog over `parent` and calls `done` once, when it closes.
    using FilePicker = std::function<void(QWidget* parent, std::function<void(const ImportResult&)> done)>;

    explicit AssetLibraryView(ModelContext& context, QWidget* parent = nullptr);
    ~AssetLibraryView() override;

    // Tests put their own dialog here.
    void setFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }
    // The real one: several image files of every type the image readers know.
    static FilePicker systemFilePicker();
    // Where the real dialog opens: the folder of the last import (kept in the
    // settings) while it exists, else the user's Pictures folder, else home.
    static QString importStartFolder();
    // "Images (*.png *.jpg ...)" for every format QImageReader supports.
    static QString imageNameFilter();

    bool isImporterPresented() const { return m_isImporterPresented; }
    void presentImporter();
    void handleImportResult(const ImportResult& result);
    void deleteAsset(const std::shared_ptr<Asset>& asset);

    AssetGridView* grid() const { return m_grid; }
    AssetGridModel* gridModel() const { return m_model; }
    AddAssetTile* addTile() const;
    // The context menu of the tile image under a grid viewport point; null
    // elsewhere. The caller shows it (it deletes itself when closed).
    QMenu* contextMenuAt(const QPoint& viewportPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void placeAddTile();

    ModelContext& m_context;
    LiveQuery<Asset>* m_assets = nullptr;
    bool m_isImporterPresented = false;
    FilePicker m_filePicker;
    QLabel* m_title = nullptr;
    AssetGridView* m_grid = nullptr;
    AssetGridModel* m_model = nullptr;
    QPointer<AddAssetTile> m_addTile; // owned by the grid as its index widget
};

} // namespace fw
