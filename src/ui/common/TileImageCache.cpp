/*
 * Keeps up to 160 loaded images by path and makes an entry when a path is not in the cache. Each
 * image has a callback that looks up its tile's last row to tell whether its load is still wanted.
 */
#include "ui/common/TileImageCache.h"

namespace fw {

namespace {
constexpr int maxCachedTiles = 160; // about three screens of tiles
} // namespace

TileImageCache::TileImageCache(int pixelSide, ImageLoader* loader, QObject* parent)
    : QObject(parent), m_pixelSide(pixelSide), m_loader(loader)
{
    m_entries.setMaxCost(maxCachedTiles);
}

TileImageCache::~TileImageCache() = default;

const LoadedImage& TileImageCache::image(const QString& path, int row)
{
    Entry* entry = m_entries.object(path);
    if (!entry) {
        entry = new Entry{std::make_unique<LoadedImage>(nullptr, m_loader), row};
        LoadedImage* image = entry->image.get();
        connect(image, &LoadedImage::changed, this, &TileImageCache::changed);
        // Looked up again when the loader asks: the entry may have gone.
        image->setWanted([this, path] {
            const Entry* e = m_entries.object(path);
            return e && (!m_rowWanted || m_rowWanted(e->row));
        });
        // The cache owns the entry and may drop the least recently used one here, so a returned
        // reference should not be kept beyond the next call.
        m_entries.insert(path, entry);
    }
    // Renewed on each call, as the path may have moved to another row.
    entry->row = row;
    entry->image->setSource(path.isEmpty() ? std::nullopt : std::optional<QString>(path),
                            QSize(m_pixelSide, m_pixelSide));
    return *entry->image;
}

} // namespace fw
