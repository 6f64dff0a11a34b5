#pragma once

#include "library/SlideExporter.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

// Draws and encodes slides on the export thread pool, several at a time,
// while the owning thread performs the steps (folder making, file writing)
// strictly in the order they were added. A step that says stop ends the run:
// nothing after it is performed and work still in flight is dropped.
class ExportPipeline final : public QObject {
    Q_OBJECT
public:
    // Returns false to stop the run.
    using Action = std::function<bool()>;
    // Gets a slide's PNG (never empty; skipped slides are not handed on).
    using Writer = std::function<bool(const SlideExportJob& job, const QByteArray& png)>;

    explicit ExportPipeline(Writer writer, QObject* parent = nullptr);
    // Export's own pool (one thread per core by default), apart from the
    // global one so that thumbnail loading goes on during an export, and
    // idle threads give their buffers back after the pool's expiry time.
    static QThreadPool& threadPool();
    ~ExportPipeline() override;

    void addAction(Action action);
    void addSlide(SlideExportJob job);

    // Runs to the end on the calling thread. True when no step stopped it.
    bool runBlocking();
    // Runs on the event loop of the owning thread and calls finished there;
    // the thread stays free while slides are drawn. Call once.
    void start(std::function<void(bool completed)> finished);

private:
    struct Step {
        Action action;      // set for an action step
        SlideExportJob job; // used for a slide step
        bool isSlide = false;
    };

    void topUp();
    // Performs ready steps; true when the run is over. At most one slide is
    // written per call when `oneSlide` is set.
    bool advance(bool oneSlide);
    void pump();

    Writer m_writer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;      // next step to perform
    std::size_t m_submitted = 0; // steps up to here have their slides submitted
    std::deque<QFuture<QByteArray>> m_inFlight; // one per slide step in [m_next, m_submitted)
    std::size_t m_window = 2;
    bool m_stopped = false;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    QFutureWatcher<QByteArray> m_watcher;
    std::function<void(bool)> m_finished;
};

} // namespace fw
