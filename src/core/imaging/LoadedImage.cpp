#include "core/imaging/LoadedImage.h"

namespace fw {
namespace {

// A larger frame reloads only past this growth, so live resizing does not
// decode on every step.
bool needsMore(QSize have, QSize want)
{
    return want.width() > have.width() * 1.1 + 1 || want.height() > have.height() * 1.1 + 1;
}

} // namespace

LoadedImage::LoadedImage(QObject* parent, ImageLoader* loader)
    : QObject(parent), m_loader(loader ? loader : &ImageLoader::shared())
{
}

LoadedImage::~LoadedImage()
{
    cancel();
}

void LoadedImage::cancel()
{
    if (m_ticket != 0)
        m_loader->cancel(m_ticket);
    m_ticket = 0;
}

void LoadedImage::setSource(const std::optional<QString>& path, QSize fillSize)
{
    if (!m_hasSource || path != m_path) {
        cancel();
        m_hasSource = true;
        m_path = path;
        m_image = QImage();
        m_loadedFor = QSize();
        if (!path) {
            m_phase = Phase::failure;
            return;
        }
        m_phase = Phase::empty;
        // A picture decoded earlier shows at once; the load below still checks the file.
        const QImage known = m_loader->peek(*path, fillSize);
        if (!known.isNull()) {
            m_image = known;
            m_loadedFor = fillSize;
            m_phase = Phase::success;
        }
        // A frame of no size (not laid out yet) waits for a real one rather
        // than decoding the whole file.
        if (!fillSize.isEmpty())
            start(fillSize);
        return;
    }
    if (m_phase == Phase::failure || !path || fillSize.isEmpty())
        return;
    if (m_ticket != 0) {
        if (!needsMore(m_pendingFor, fillSize)) {
            m_loader->touch(m_ticket);
            return;
        }
        cancel();
    } else if (m_phase == Phase::success && !needsMore(m_loadedFor, fillSize)) {
        return;
    }
    // Not loaded yet (or cancelled), or wanted larger: the current picture stays meanwhile.
    start(fillSize);
}

void LoadedImage::start(QSize fillSize)
{
    m_pendingFor = fillSize;
    m_ticket = m_loader->load(
        *m_path, fillSize, this,
        [this](const QImage& image) {
            m_ticket = 0;
            if (image.isNull()) {
                m_image = QImage();
                m_phase = Phase::failure;
            } else {
                m_image = image;
                m_loadedFor = m_pendingFor;
                m_phase = Phase::success;
            }
            emit changed();
        },
        m_wanted);
}

} // namespace fw
