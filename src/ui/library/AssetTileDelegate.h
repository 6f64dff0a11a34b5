#pragma once

#include <QCache>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>
#include <functional>

namespace fw {

class TileImageCache;

// How one kind of asset tile looks: the library's (150, corner 12, shadow,
// spinner, centred grey caption), a collection's (150, corner 8, leading
// caption) and the add-assets sheet's (100, corner 8, no caption, ticks).
struct AssetTileStyle {
    int imageSide = 150;
    qreal cornerRadius = 12;
    bool shadow = false;
    bool spinner = false;
    bool caption = true;
    bool captionCentered = true;  // else leading
    bool captionSecondary = true; // else primary colour
    int captionSpacing = 8;
    bool ticks = false;

    static AssetTileStyle library();
    static AssetTileStyle collection();
    static AssetTileStyle sheet();
};

// Paints asset tiles into the cells of an AssetGridView: the image filling a
// rounded square (grey while it loads or cannot be read), then the name on
// one line, elided. Asks its image cache only for the tiles it paints.
class AssetTileDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    AssetTileDelegate(const AssetTileStyle& style, TileImageCache& images, QObject* parent = nullptr);

    const AssetTileStyle& style() const { return m_style; }

    // Set by the grid on every layout: the cell and the column inside it.
    void setCellGeometry(QSize cell, int columnWidth, int topInset);
    QSize cellSize() const { return m_cell; }
    int columnWidth() const { return m_columnWidth; }
    // Height of the tile without the row spacing.
    int tileHeight(const QFont& font) const;

    // Where the image of the tile in this cell is drawn.
    QRect imageRect(const QRect& cell, const QString& name, const QFont& font) const;
    QRect captionRect(const QRect& cell, const QString& name, const QFont& font) const;

    // The step (0..11) of the loading spinner's turn, advanced by the grid.
    void setSpinnerStep(int step) { m_spinnerStep = step; }
    // Where spinners were painted since the last call: the grid keeps
    // turning them, repainting only there, while any is on screen.
    QList<QRect> takePaintedSpinners();

    static QFont captionFont(const QFont& base);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintImage(QPainter* painter, const QRectF& rect, const QString& path, int row, bool ticked) const;
    const QImage& shadowImage(qreal dpr) const;
    const QImage& placeholderImage(qreal dpr) const;
    // A transparent square of the tile's size, clipped to its rounded corners.
    QImage roundedTile(qreal dpr, const std::function<void(QPainter&, const QRectF&)>& draw) const;
    void paintTick(QPainter* painter, const QRectF& imageRect) const;
    void paintFocusRing(QPainter* painter, const QStyleOptionViewItem& option, const QRect& imageRect) const;

    AssetTileStyle m_style;
    TileImageCache& m_images;
    QSize m_cell{170, 200};
    int m_columnWidth = 150;
    int m_topInset = 10;
    int m_spinnerStep = 0;
    mutable QList<QRect> m_paintedSpinners;
    mutable QImage m_shadow;
    mutable QImage m_placeholder;
    mutable QCache<qint64, QImage> m_rendered; // by the loaded image's cache key
};

} // namespace fw
