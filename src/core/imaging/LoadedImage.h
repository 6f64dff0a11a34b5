#pragma once

#include "core/imaging/ImageLoader.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <optional>

namespace fw {

// One image a view shows from a file: the file, the pixel size it must
// cover, and where its load stands. Views keep one per image and repaint on
// changed(). A change of file starts a new load; a larger size reloads while
// the current picture stays up; a failure is final until the file changes.
class LoadedImage final : public QObject {
    Q_OBJECT
public:
    enum class Phase { empty, success, failure };

    explicit LoadedImage(QObject* parent = nullptr, ImageLoader* loader = nullptr);
    ~LoadedImage() override;

    // Asks for `path` covering `fillSize` pixels. An absent path is a failure
    // at once (without changed()); an empty size loads nothing yet. Cheap to call on every paint: an unchanged
    // request only moves its decode to the front of the queue.
    void setSource(const std::optional<QString>& path, QSize fillSize);
    // Asked before the decode starts; false lets more urgent work go first.
    // Takes effect from the next load.
    void setWanted(ImageLoader::Wanted wanted) { m_wanted = std::move(wanted); }
    // Drops any pending load; the phase and image stay.
    void cancel();

    std::optional<QString> path() const { return m_path; }
    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }
    bool isLoading() const { return m_ticket != 0; }

signals:
    // A load finished (success or failure).
    void changed();

private:
    void start(QSize fillSize);

    ImageLoader* m_loader;
    ImageLoader::Wanted m_wanted;
    std::optional<QString> m_path;
    bool m_hasSource = false;
    QSize m_loadedFor;  // the size the current image was decoded for
    QSize m_pendingFor; // the size of the load in flight
    Phase m_phase = Phase::empty;
    QImage m_image;
    ImageLoader::Ticket m_ticket = 0;
};

} // namespace fw
