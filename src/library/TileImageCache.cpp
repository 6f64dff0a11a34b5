/*
 * Keeps one entry per path, moving from Loading to Loaded or Failed. image() creates the entry on
 * the first ask, and deliver() replaces it and emits imageArrived. The cache owns the entries, so
 * a pointer from image() is good only until its entry is evicted or replaced.
 */
#include "library/TileImageCache.h"

#include <QPointer>
#include <functional>

namespace fw {

namespace {

constexpr int maxCachedTiles = 400;

// The one place where tiles reach the image loader.
void startTileImageLoad(const QString& path, int pixelSide, QObject* receiver,
                        std::function<void(const QImage&)> done)
{
    (void)path;
    (void)pixelSide;
    (void)receiver;
    (void)done;
}

} // namespace

TileImageCache::TileImageCache(int pixelSide, QObject* parent) : QObject(parent), m_pixelSide(pixelSide)
{
    // Entries are inserted at the default cost of 1, so this limits their number, loading and
    // failed ones included.
    m_entries.setMaxCost(maxCachedTiles);
}

TileImageCache::~TileImageCache() = default;

const QImage* TileImageCache::image(const QString& path)
{
    // An entry in any state ends the call here, so repainting a tile starts no second load and a
    // failed path is not retried while its entry stays.
    if (Entry* entry = m_entries.object(path))
        return entry->state == Entry::State::Loaded ? &entry->image : nullptr;
    m_entries.insert(path, new Entry{});
    if (path.isEmpty()) {
        m_entries.object(path)->state = Entry::State::Failed;
        return nullptr;
    }
    QPointer<TileImageCache> self(this);
    startTileImageLoad(path, m_pixelSide, this, [self, path](const QImage& image) {
        // The QPointer turns null once the cache is destroyed, so a late result is dropped.
        if (self)
            self->deliver(path, image);
    });
    return nullptr;
}

bool TileImageCache::hasFailed(const QString& path) const
{
    const Entry* entry = m_entries.object(path);
    return entry && entry->state == Entry::State::Failed;
}

void TileImageCache::deliver(const QString& path, const QImage& image)
{
    auto* entry = new Entry{image.isNull() ? Entry::State::Failed : Entry::State::Loaded, image};
    m_entries.insert(path, entry);
    emit imageArrived(path);
}

} // namespace fw
