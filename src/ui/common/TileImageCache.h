#pragma once

#include "core/imaging/LoadedImage.h"

#include <QCache>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace fw {

// The loaded images of one grid's tiles, asked for by path as tiles are
// painted, so only tiles that are on screen load. Loads go through the
// shared image loader; changed() asks the grid to repaint. A decode waits
// while its tile is scrolled far away. Bounded: images of tiles long out of
// sight are given back and load again when their tiles return.
class TileImageCache final : public QObject {
    Q_OBJECT
public:
    // pixelSide: the tile's square side in device pixels; images are decoded
    // to cover that, never at full resolution.
    TileImageCache(int pixelSide, ImageLoader* loader = nullptr, QObject* parent = nullptr);
    ~TileImageCache() override;

    // The image of the tile at `row` showing `path` (empty: none), with its
    // load started or moved to the front when it has not arrived yet.
    const LoadedImage& image(const QString& path, int row);

    // Whether a tile's decode should go ahead (set by the grid: near the
    // visible rows). Unset: always.
    void setRowWanted(std::function<bool(int row)> wanted) { m_rowWanted = std::move(wanted); }
    int pixelSide() const { return m_pixelSide; }
    int size() const { return m_entries.size(); }

signals:
    void changed();

private:
    struct Entry {
        std::unique_ptr<LoadedImage> image;
        int row = -1;
    };

    int m_pixelSide;
    ImageLoader* m_loader;
    std::function<bool(int row)> m_rowWanted;
    QCache<QString, Entry> m_entries;
};

} // namespace fw
