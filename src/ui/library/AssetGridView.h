#pragma once

#include "ui/library/AssetTileDelegate.h"

#include <QListView>
#include <QTimer>
#include <optional>

namespace fw {

class AssetGridModel;
class TileImageCache;

// A lazily painted grid of asset tiles with adaptive columns: as many
// columns of at least `minimum` points as fit, `spacing` apart, sharing the
// width inside the edge padding (up to `maximum` when given, then centred).
// Only visible tiles are painted, so only they load their images, and a
// library of thousands opens and scrolls at once.
class AssetGridView final : public QListView {
    Q_OBJECT
public:
    struct Columns {
        int minimum = 150;
        std::optional<int> maximum;
        int spacing = 20;    // between columns
        int rowSpacing = 20; // between rows
        int padding = 16;    // at the left and right edges
    };

    AssetGridView(const AssetTileStyle& style, const Columns& columns, QWidget* parent = nullptr);
    ~AssetGridView() override;

    AssetTileDelegate* tileDelegate() const { return m_delegate; }
    TileImageCache* images() const { return m_images; }
    int columnCount() const { return m_columnCount; }
    int columnWidth() const { return m_columnWidth; }
    // Space above the tiles of each cell (half the row spacing).
    int topInset() const { return m_columns.rowSpacing / 2; }

    // The tile whose image lies under a viewport point; invalid elsewhere
    // (between tiles, on a caption, on the add tile).
    QModelIndex tileImageAt(const QPoint& viewportPoint) const;
    // The tile under a viewport point, image or caption; invalid elsewhere.
    QModelIndex tileAt(const QPoint& viewportPoint) const;
    QRect tileImageRect(const QModelIndex& index) const;
    bool isSpinnerTurning() const { return m_spinnerTimer.isActive(); }
    // Whether a row lies on screen or within one screen of it.
    bool isRowNearView(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void updateColumns();
    void turnSpinner();

    Columns m_columns;
    TileImageCache* m_images = nullptr;
    AssetTileDelegate* m_delegate = nullptr;
    QTimer m_spinnerTimer;
    int m_spinnerStep = 0;
    QList<QRect> m_spinnerRects; // viewport rectangles of the turning spinners
    int m_columnCount = 1;
    int m_columnWidth = 150;
};

} // namespace fw
