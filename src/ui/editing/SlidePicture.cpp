#include "ui/editing/SlidePicture.h"

#include "core/model/Asset.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/rendering/SlideContent.h"
#include "core/rendering/SlidePainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace fw {

namespace {

// What one picture needs, copied on the main thread: the painter then
// touches no record.
struct PictureJob {
    SlideContent content;
    QImage background; // null: none
    BackgroundKind fallback = BackgroundKind::systemGray;
    QSizeF frame;
    qreal dpr = 1;
};

QImage drawPicture(const PictureJob& job)
{
    const double pad = SlidePicture::margin();
    const QSize pixels = ((job.frame + QSizeF(2 * pad, 2 * pad)) * job.dpr).toSize();
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(job.dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    SlidePainter::paintSlide(painter, QRectF(QPointF(pad, pad), job.frame), job.content,
                             job.background.isNull() ? nullptr : &job.background, job.fallback);
    return picture;
}

QThreadPool& picturePool()
{
    // Leaves a core to the image decodes and the main thread.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        // Pictures still drawing need the application's fonts: they end
        // while it stands, not during static destruction after it.
        qAddPostRoutine([] { pool.waitForDone(); });
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace

SlidePicture::SlidePicture(QObject* parent, ImageLoader* loader) : QObject(parent), m_image(this, loader)
{
    connect(&m_image, &LoadedImage::changed, this, &SlidePicture::invalidate);
}

void SlidePicture::setSlide(std::shared_ptr<Slide> slide)
{
    if (slide == m_slide)
        return;
    disconnect(m_storeConnection);
    m_slide = std::move(slide);
    m_picture = QImage(); // another slide's picture must not stand in
    if (m_slide && m_slide->context())
        m_storeConnection = connect(m_slide->context(), &ModelContext::changed, this, &SlidePicture::onStoreChanged);
    invalidate();
}

double SlidePicture::margin()
{
    return std::ceil(SlidePainter::shadowMargin());
}

void SlidePicture::onStoreChanged(const ChangeEvent& event)
{
    if (!m_slide || !event.record || event.kind != ChangeEvent::Kind::Updated)
        return;
    // The order decides where a slide is listed, not what it looks like.
    if (event.record.get() == m_slide.get() && event.property != Property::order)
        invalidate();
    else if (m_slide->asset() && event.record.get() == m_slide->asset().get() && event.property == Property::filename)
        invalidate();
}

void SlidePicture::invalidate()
{
    m_valid = false;
    emit changed();
}

const QImage& SlidePicture::picture(QSizeF frameSize, qreal dpr)
{
    if (frameSize != m_drawnFor || dpr != m_drawnDpr) {
        m_drawnFor = frameSize;
        m_drawnDpr = dpr;
        m_valid = false;
    }
    if (!m_valid)
        startDrawing();
    return m_picture;
}

void SlidePicture::startDrawing()
{
    m_valid = true;
    const quint64 generation = ++m_generation;
    if (!m_slide || m_drawnFor.isEmpty()) {
        m_picture = QImage();
        return;
    }
    PictureJob job;
    job.content = SlideContent::fromSlide(*m_slide);
    job.fallback = SlidePainter::fallbackBackground(*m_slide);
    job.frame = m_drawnFor;
    job.dpr = m_drawnDpr;
    if (const std::optional<QString> url = m_slide->imageURL()) {
        m_image.setSource(url, (m_drawnFor * m_drawnDpr).toSize());
        if (m_image.phase() == LoadedImage::Phase::success)
            job.background = m_image.image();
    } else {
        m_image.setSource(std::nullopt, {});
    }
    ++m_drawCount;
    if (m_synchronous) {
        m_picture = drawPicture(job);
        return;
    }
    // One drawing at a time per picture: a newer request replaces the one
    // waiting, and a result that is no longer current is dropped.
    if (!m_watcher) {
        m_watcher = new QFutureWatcher<QImage>(this);
        connect(m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
            m_rendering = false;
            const QImage result = m_watcher->result();
            if (m_watcher->property("generation").toULongLong() != m_generation) {
                if (!m_valid)
                    return;
                startDrawing();
                return;
            }
            m_picture = result;
            emit changed();
        });
    }
    if (m_rendering)
        return; // the finished handler sees the newer generation and starts again
    m_rendering = true;
    m_watcher->setProperty("generation", QVariant::fromValue(generation));
    m_watcher->setFuture(QtConcurrent::run(&picturePool(), drawPicture, job));
}

} // namespace fw
