#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

// Decodes image files for the screen off the main thread, at the size they are
// shown, and hands the results back on the main thread: no view ever waits
// for the disk. Requests for the same file and size share one decode; the most
// recently requested (or touched) work runs first, and work whose every
// requester says it is no longer wanted waits until it is wanted again or is
// cancelled. A small cache keyed by path, modification time, file size and
// target size serves repeated requests. Main thread only, except decode().
class ImageLoader final : public QObject {
    Q_OBJECT
public:
    using Ticket = quint64;
    // Called on the main thread with the decoded image, or a null image when
    // the file is missing or not an image.
    using Callback = std::function<void(const QImage& image)>;
    // Asked on the main thread before the decode starts; false defers it.
    using Wanted = std::function<bool()>;

    // The application's loader, owned by the application object.
    static ImageLoader& shared();

    // `threads` 0: one per core.
    explicit ImageLoader(QObject* parent = nullptr, int threads = 0);
    ~ImageLoader() override;

    // Starts (or joins) decoding `path` so that it covers `fillSize` pixels
    // (empty: natural size). The callback runs once, never synchronously, and
    // not at all when `context` is gone or the ticket was cancelled first.
    Ticket load(const QString& path, QSize fillSize, QObject* context, Callback callback, Wanted wanted = {});
    // Forgets the request; a decode no one waits for is not started.
    void cancel(Ticket ticket);
    // Moves a waiting (or set-aside) request to the front of the queue; call
    // it on paint.
    void touch(Ticket ticket);

    // The last image decoded for this path and size, without looking at the
    // disk (it may be out of date); null when there is none.
    QImage peek(const QString& path, QSize fillSize) const;

    // Reads and decodes a file on the calling thread: EXIF orientation
    // applied, scaled down (never up) while still covering `fillSize`, in a
    // format that paints fast. Null on failure. Thread-safe.
    static QImage decode(const QString& path, QSize fillSize);
    // decode into `into` (its storage reused when it fits). With cropToFill,
    // only the centred part of `fillSize`'s proportions is read (what a frame
    // filled with the image shows; upright files only). An image whose
    // decode would pass memoryBudget() is read scaled down by the decoder
    // (JPEG) or in bands (PNG), and the result itself is kept within the
    // budget. False, with `into` null, when the file cannot be read.
    static bool readToFill(const QString& path, QSize fillSize, bool cropToFill, QImage& into);
    // Bytes one decoded image may take: the image reader's allocation limit.
    static qint64 memoryBudget();

    void setCacheLimit(qint64 bytes);
    int pendingCount() const { return static_cast<int>(m_jobs.size()); }

private:
    struct Job;
    struct Waiter {
        QString key;
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
        Wanted wanted;
    };
    struct CacheEntry {
        qint64 modified = 0;
        qint64 size = 0;
        QImage image;
    };

    static QString requestKey(const QString& path, QSize fillSize);
    void pump();
    void finish(const QString& key, const std::shared_ptr<Job>& job, const QImage& image);
    bool isWanted(const Job& job) const;
    QImage decodeCached(const QString& path, QSize fillSize, const QString& key);

    QThreadPool m_pool;
    int m_maxRunning = 1;
    int m_running = 0;
    Ticket m_nextTicket = 1;
    QHash<Ticket, Waiter> m_waiters;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    std::vector<QString> m_queue; // waiting keys, newest last
    QSet<QString> m_deferred;     // waiting keys no one wanted when last asked

    mutable std::mutex m_cacheMutex;
    QCache<QString, CacheEntry> m_cache; // cost in KiB
};

} // namespace fw
