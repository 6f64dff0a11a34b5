#pragma once

#include "core/export/SlideExporter.h"
#include "core/rendering/TextLayerCache.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace fw {

// Draws and encodes slides on the export thread pool, several at a time,
// while one thread performs the steps (folder making, file writing) strictly
// in the order they were added. A step that says stop ends the run: nothing
// after it is performed and work still in flight is dropped.
class ExportPipeline final : public QObject {
    Q_OBJECT
public:
    // Returns false to stop the run.
    using Action = std::function<bool()>;
    // Gets a slide's PNG (never empty; skipped slides are not handed on).
    using Writer = std::function<bool(const SlideExportJob& job, const QByteArray& png)>;

    explicit ExportPipeline(Writer writer, QObject* parent = nullptr);
    ~ExportPipeline() override;

    // Export's own pool (one thread per core by default), apart from the
    // global one so that thumbnail loading goes on during an export.
    static QThreadPool& threadPool();

    // Text layers drawn once per run and shared by its slides; null draws
    // every slide afresh (the files are the same). Set before the run starts.
    void setTextLayerCache(std::shared_ptr<TextLayerCache> cache) { m_textCache = std::move(cache); }
    const std::shared_ptr<TextLayerCache>& textLayerCache() const { return m_textCache; }

    void addAction(Action action);
    void addSlide(SlideExportJob job);

    // Performs every step on the calling thread. True when no step stopped it.
    bool runBlocking();
    // Performs the steps on a thread of the run's own, so that neither
    // drawing nor file writing holds up this object's thread, and calls
    // finished back on this object's thread. Steps and writer must not touch
    // state of this thread. Call once; do not delete the pipeline before
    // finished has run.
    void start(std::function<void(bool completed)> finished);

private:
    struct Step {
        Action action;      // set for an action step
        SlideExportJob job; // used for a slide step
        bool isSlide = false;
    };

    void topUp();
    // Performs steps until the next one waits for its slide; true when the run is over.
    bool advance();

    Writer m_writer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;      // next step to perform
    std::size_t m_submitted = 0; // steps before this have their slides submitted
    std::deque<QFuture<QByteArray>> m_inFlight; // one per slide step in [m_next, m_submitted)
    std::vector<QFuture<QByteArray>> m_dropped; // in flight when the run stopped
    std::size_t m_window = 2;
    bool m_stopped = false;
    std::shared_ptr<TextLayerCache> m_textCache = std::make_shared<TextLayerCache>();
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    QThread* m_thread = nullptr;
};

} // namespace fw
