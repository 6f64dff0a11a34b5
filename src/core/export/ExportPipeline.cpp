#include "core/export/ExportPipeline.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace fw {

ExportPipeline::ExportPipeline(Writer writer, QObject* parent) : QObject(parent), m_writer(std::move(writer))
{
    // Enough slides ahead to keep every pool thread busy, few enough that
    // finished PNGs waiting for an earlier, slower slide stay bounded.
    m_window = std::size_t(std::max(1, threadPool().maxThreadCount())) * 2;
}

QThreadPool& ExportPipeline::threadPool()
{
    // Each thread keeps about 130 MB of buffers for 9:16 slides: let them go
    // soon after an export rather than after the default 30 s.
    struct ExportPool : QThreadPool {
        ExportPool() { setExpiryTimeout(2000); }
    };
    static ExportPool pool;
    // The threads and the buffers they keep go while the application still
    // stands, not during static destruction after it.
    static const bool joinAtExit = [] {
        qAddPostRoutine([] { pool.waitForDone(); });
        return true;
    }();
    Q_UNUSED(joinAtExit);
    return pool;
}

ExportPipeline::~ExportPipeline()
{
    // Slides not started yet are dropped at once; one being drawn is waited
    // for, so no drawing outlives the run (nor the application at exit).
    m_cancelled->store(true);
    for (QFuture<QByteArray>& slide : m_inFlight)
        slide.waitForFinished();
    for (QFuture<QByteArray>& slide : m_dropped)
        slide.waitForFinished();
}

void ExportPipeline::addAction(Action action)
{
    Step step;
    step.action = std::move(action);
    m_steps.push_back(std::move(step));
}

void ExportPipeline::addSlide(SlideExportJob job)
{
    Step step;
    step.job = std::move(job);
    step.isSlide = true;
    m_steps.push_back(std::move(step));
}

void ExportPipeline::topUp()
{
    while (m_submitted < m_steps.size() && m_inFlight.size() < m_window) {
        const Step& step = m_steps[m_submitted++];
        if (!step.isSlide)
            continue;
        m_inFlight.push_back(QtConcurrent::run(&threadPool(), [job = step.job, cancelled = m_cancelled, cache = m_textCache]() {
            if (cancelled->load())
                return QByteArray();
            return SlideExporter::renderSlidePng(job, cache.get());
        }));
    }
}

bool ExportPipeline::advance()
{
    while (!m_stopped && m_next < m_steps.size()) {
        topUp();
        Step& step = m_steps[m_next];
        if (!step.isSlide) {
            m_stopped = !step.action();
            ++m_next;
            continue;
        }
        if (!m_inFlight.front().isFinished())
            return false;
        const QByteArray png = m_inFlight.front().result();
        m_inFlight.pop_front();
        // An empty result is a slide that could not be drawn or encoded: skipped.
        m_stopped = !png.isEmpty() && !m_writer(step.job, png);
        step.job = SlideExportJob();
        ++m_next;
    }
    if (m_stopped) {
        m_cancelled->store(true);
        for (QFuture<QByteArray>& slide : m_inFlight)
            m_dropped.push_back(std::move(slide));
        m_inFlight.clear();
    }
    return true;
}

bool ExportPipeline::runBlocking()
{
    while (!advance())
        m_inFlight.front().waitForFinished();
    return !m_stopped;
}

void ExportPipeline::start(std::function<void(bool completed)> finished)
{
    // A thread of its own rather than a pool thread: a slide it draws itself
    // while waiting leaves no buffers behind once the run is over.
    m_thread = QThread::create([this]() { runBlocking(); });
    connect(m_thread, &QThread::finished, this, [this, finished = std::move(finished)]() {
        m_thread->deleteLater();
        m_thread = nullptr;
        if (finished)
            finished(!m_stopped);
    });
    m_thread->start();
}

} // namespace fw
