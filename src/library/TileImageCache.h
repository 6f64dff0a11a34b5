#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace fw {

// The images of one grid's tiles, asked for by path as tiles are painted, so
// only tiles that are on screen load. Loads run off the main thread and
// arrive through imageArrived(); until then (and for good when a file cannot
// be read) a tile has no image and shows its placeholder. Bounded: tiles
// scrolled far away give their images back and load again when they return.
class TileImageCache final : public QObject {
    Q_OBJECT
public:
    // pixelSize: the tile's square side in device pixels; images are decoded
    // near that size, never at full resolution.
    explicit TileImageCache(int pixelSide, QObject* parent = nullptr);
    ~TileImageCache() override;

    // The loaded image, or null while loading or after a failure. The first
    // ask for a path starts its load.
    const QImage* image(const QString& path);
    bool hasFailed(const QString& path) const;
    int pixelSide() const { return m_pixelSide; }

signals:
    void imageArrived(const QString& path);

private:
    struct Entry {
        enum class State { Loading, Loaded, Failed } state = State::Loading;
        QImage image;
    };
    void deliver(const QString& path, const QImage& image);

    int m_pixelSide;
    QCache<QString, Entry> m_entries;
};

} // namespace fw
