#include "core/imaging/ImageLoader.h"

#include "core/imaging/JpegCropReader.h"
#include "core/imaging/PngBandReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace fw {

struct ImageLoader::Job {
    QString path;
    QSize fillSize;
    std::vector<Ticket> tickets;
    bool running = false;
};

ImageLoader& ImageLoader::shared()
{
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(QCoreApplication::instance());
    return *loader;
}

ImageLoader::ImageLoader(QObject* parent, int threads) : QObject(parent), m_cache(64 * 1024)
{
    const int n = threads > 0 ? threads : std::max(2, QThread::idealThreadCount());
    m_pool.setMaxThreadCount(n);
    m_maxRunning = n;
}

ImageLoader::~ImageLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ImageLoader::setCacheLimit(qint64 bytes)
{
    std::lock_guard lock(m_cacheMutex);
    m_cache.setMaxCost(std::max<qint64>(0, bytes / 1024));
}

QString ImageLoader::requestKey(const QString& path, QSize fillSize)
{
    return QStringLiteral("%1x%2|").arg(fillSize.width()).arg(fillSize.height()) + path;
}

ImageLoader::Ticket ImageLoader::load(const QString& path, QSize fillSize, QObject* context, Callback callback,
                                      Wanted wanted)
{
    const Ticket ticket = m_nextTicket++;
    const QString key = requestKey(path, fillSize);
    m_waiters.insert(ticket, Waiter{key, context, context != nullptr, std::move(callback), std::move(wanted)});
    auto it = m_jobs.find(key);
    if (it == m_jobs.end()) {
        auto job = std::make_shared<Job>();
        job->path = path;
        job->fillSize = fillSize;
        it = m_jobs.insert(key, job);
        m_queue.push_back(key);
    } else if (m_deferred.remove(key)) {
        m_queue.push_back(key); // a new requester may want it now
    }
    it.value()->tickets.push_back(ticket);
    // Start from the event loop, so a paint that asks for many tiles has
    // them all queued (newest first) before any starts.
    QMetaObject::invokeMethod(this, &ImageLoader::pump, Qt::QueuedConnection);
    return ticket;
}

void ImageLoader::cancel(Ticket ticket)
{
    const auto w = m_waiters.find(ticket);
    if (w == m_waiters.end())
        return;
    const QString key = w->key;
    m_waiters.erase(w);
    const auto j = m_jobs.find(key);
    if (j == m_jobs.end())
        return;
    auto& tickets = j.value()->tickets;
    tickets.erase(std::remove(tickets.begin(), tickets.end(), ticket), tickets.end());
    if (tickets.empty() && !j.value()->running) {
        m_jobs.erase(j);
        m_deferred.remove(key);
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), key), m_queue.end());
    }
}

void ImageLoader::touch(Ticket ticket)
{
    const auto w = m_waiters.constFind(ticket);
    if (w == m_waiters.constEnd())
        return;
    const QString key = w->key;
    if (!m_deferred.remove(key)) {
        const auto q = std::find(m_queue.begin(), m_queue.end(), key);
        if (q == m_queue.end())
            return; // running or done
        m_queue.erase(q);
    }
    m_queue.push_back(key);
    QMetaObject::invokeMethod(this, &ImageLoader::pump, Qt::QueuedConnection);
}

bool ImageLoader::isWanted(const Job& job) const
{
    for (Ticket t : job.tickets) {
        const auto w = m_waiters.constFind(t);
        if (w == m_waiters.constEnd())
            continue;
        if (w->hasContext && !w->context)
            continue;
        if (!w->wanted || w->wanted())
            return true;
    }
    return false;
}

void ImageLoader::pump()
{
    // Newest first. Work no one wants now is set aside until it is touched
    // or asked for again, so it costs nothing meanwhile.
    while (!m_queue.empty() && m_running < m_maxRunning) {
        const QString key = m_queue.back();
        m_queue.pop_back();
        const auto j = m_jobs.constFind(key);
        if (j == m_jobs.constEnd())
            continue;
        const std::shared_ptr<Job> job = j.value();
        if (!isWanted(*job)) {
            m_deferred.insert(key);
            continue;
        }
        job->running = true;
        ++m_running;
        // The destructor waits for the pool, so `this` outlives every task.
        m_pool.start([this, key, job, path = job->path, size = job->fillSize] {
            const QImage image = decodeCached(path, size, key);
            QMetaObject::invokeMethod(
                this, [this, key, job, image] { finish(key, job, image); }, Qt::QueuedConnection);
        });
    }
}

void ImageLoader::finish(const QString& key, const std::shared_ptr<Job>& job, const QImage& image)
{
    --m_running;
    const auto j = m_jobs.find(key);
    if (j != m_jobs.end() && j.value() == job)
        m_jobs.erase(j);
    for (Ticket t : job->tickets) {
        const auto w = m_waiters.find(t);
        if (w == m_waiters.end())
            continue;
        Waiter waiter = std::move(w.value());
        m_waiters.erase(w);
        if (waiter.hasContext && !waiter.context)
            continue;
        if (waiter.callback)
            waiter.callback(image);
    }
    pump();
}

QImage ImageLoader::peek(const QString& path, QSize fillSize) const
{
    std::lock_guard lock(m_cacheMutex);
    const CacheEntry* entry = m_cache.object(requestKey(path, fillSize));
    return entry ? entry->image : QImage();
}

QImage ImageLoader::decodeCached(const QString& path, QSize fillSize, const QString& key)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        std::lock_guard lock(m_cacheMutex);
        m_cache.remove(key);
        return QImage();
    }
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const qint64 size = info.size();
    {
        std::lock_guard lock(m_cacheMutex);
        if (const CacheEntry* entry = m_cache.object(key); entry && entry->modified == modified && entry->size == size)
            return entry->image;
    }
    QImage image = decode(path, fillSize);
    std::lock_guard lock(m_cacheMutex);
    if (image.isNull()) {
        m_cache.remove(key);
    } else {
        const qint64 cost = std::max<qint64>(1, image.sizeInBytes() / 1024);
        m_cache.insert(key, new CacheEntry{modified, size, image}, cost);
    }
    return image;
}

namespace {

qint64 imageBytes(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

// The centred part of `stored` with the proportions of `fill`, widened by a
// pixel on each side (so smooth scaling at the frame's edge sees the same
// neighbours) and kept symmetric, so it fills a frame exactly as the whole
// image would.
QRect centredCrop(QSize stored, QSize fill)
{
    const double want = double(fill.width()) / fill.height();
    int w = stored.width();
    int h = stored.height();
    if (double(w) / h > want)
        w = std::min(w, int(std::ceil(h * want)) + 2);
    else
        h = std::min(h, int(std::ceil(w / want)) + 2);
    if ((stored.width() - w) % 2 != 0)
        ++w;
    if ((stored.height() - h) % 2 != 0)
        ++h;
    return QRect((stored.width() - w) / 2, (stored.height() - h) / 2, w, h);
}

} // namespace

qint64 ImageLoader::memoryBudget()
{
    const int mb = QImageReader::allocationLimit();
    return mb > 0 ? qint64(mb) * 1024 * 1024 : 1024LL * 1024 * 1024;
}

bool ImageLoader::readToFill(const QString& path, QSize fillSize, bool cropToFill, QImage& into)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const bool hasFill = fillSize.isValid() && !fillSize.isEmpty();
    bool ok = false;
    if (!stored.isValid() || stored.isEmpty() || !hasFill) {
        ok = reader.read(&into);
    } else {
        const QImageIOHandler::Transformations t = reader.transformation();
        const QSize shown = (t & QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
        const bool upright = t == QImageIOHandler::TransformationNone;
        const QRect whole(QPoint(0, 0), stored);
        const QRect crop = cropToFill && upright ? centredCrop(stored, fillSize) : whole;
        double s = std::min(1.0, std::max(double(fillSize.width()) / shown.width(),
                                          double(fillSize.height()) / shown.height()));
        const qint64 budget = memoryBudget();
        const auto scaled = [&crop](double k) {
            return QSize(std::clamp(int(std::ceil(crop.width() * k)), 1, crop.width()),
                         std::clamp(int(std::ceil(crop.height() * k)), 1, crop.height()));
        };
        QSize out = scaled(s);
        // Whatever the frame asks, the result stays within the budget.
        if (imageBytes(out) > budget) {
            s *= std::sqrt(double(budget) / double(imageBytes(out))) * 0.99;
            out = scaled(s);
        }
        // JPEG decodes clipped and scaled within the budget; other formats
        // decode whole first, so beyond the budget a PNG is read in bands.
        const bool native = reader.format() == "jpeg";
        // At full scale a JPEG decodes only the columns the crop needs.
        if (native && upright && out == crop.size() && JpegCropReader::read(path, crop, into))
            return true;
        if (native || imageBytes(stored) <= budget) {
            if (crop != whole)
                reader.setClipRect(crop);
            // Qt's PNG reader loses a palette's transparency (tRNS) when it
            // scales a palette image down by much, so such an image is read
            // at full size and scaled here: every size then shows the same
            // see-through pixels.
            const bool scaleAfterwards = out != crop.size() && reader.imageFormat() == QImage::Format_Indexed8;
            if (out != crop.size() && !scaleAfterwards)
                reader.setScaledSize(out);
            ok = reader.read(&into);
            if (ok && scaleAfterwards) {
                into.convertTo(into.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
                into = into.scaled(out, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            // The decoder scales by halves first; past the budget, that step
            // may itself be too large: ask for less.
            for (int retry = 0; !ok && native && imageBytes(stored) > budget && retry < 3; ++retry) {
                s /= 2;
                out = scaled(s);
                QImageReader again(path);
                again.setAutoTransform(true);
                if (crop != whole)
                    again.setClipRect(crop);
                again.setScaledSize(out);
                ok = again.read(&into);
            }
        }
        if (!ok && upright && PngBandReader::isPng(path)) {
            into = PngBandReader::read(path, crop, out);
            ok = !into.isNull();
        }
    }
    if (!ok) {
        into = QImage();
        return false;
    }
    into.convertTo(into.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return !into.isNull();
}

QImage ImageLoader::decode(const QString& path, QSize fillSize)
{
    QImage image;
    readToFill(path, fillSize, false, image);
    return image;
}

} // namespace fw
