#pragma once

#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <memory>

namespace fw {

class Slide;
struct ChangeEvent;

// A stored slide drawn once by the shared slide painter and kept, for views
// that show many slides (gallery cards, the editor's slide list) and must
// not redraw every slide on every paint. The kept picture is redrawn only
// when something it shows changes: a drawn field of the slide (not its
// order), its asset's file, the arrival of its image, or a new size. The
// image is decoded and the picture drawn off the main thread, from a copy
// of the slide's values taken on it; the last picture stays up meanwhile.
class SlidePicture final : public QObject {
    Q_OBJECT
public:
    explicit SlidePicture(QObject* parent = nullptr, ImageLoader* loader = nullptr);

    void setSlide(std::shared_ptr<Slide> slide);
    const std::shared_ptr<Slide>& slide() const { return m_slide; }
    // Whether the image decode may go ahead now (e.g. the view is on screen).
    void setWanted(ImageLoader::Wanted wanted) { m_image.setWanted(std::move(wanted)); }

    // The slide in a frame of `frameSize` points at `dpr`, with margin() of
    // room on every side for its faint shadow; draw it into the frame grown
    // by margin(). When the kept one is out of date a new one is started and
    // the old one (which may be of another size, or null at first) is
    // returned; changed() follows when the new one is ready.
    const QImage& picture(QSizeF frameSize, qreal dpr);
    bool isCurrent() const { return m_valid && !m_rendering; }
    static double margin();
    // Draws synchronously instead (tests, one-off renders).
    void setSynchronous(bool synchronous) { m_synchronous = synchronous; }

    // How many pictures were drawn (a cache that works keeps this low).
    int drawCount() const { return m_drawCount; }
    const LoadedImage& loadedImage() const { return m_image; }

signals:
    // The kept picture went out of date; the view should repaint.
    void changed();

private:
    void onStoreChanged(const ChangeEvent& event);
    void invalidate();
    void startDrawing();

    std::shared_ptr<Slide> m_slide;
    LoadedImage m_image;
    QImage m_picture;
    QSizeF m_drawnFor;
    qreal m_drawnDpr = 0;
    bool m_valid = false;
    bool m_rendering = false;
    bool m_synchronous = false;
    quint64 m_generation = 0;
    int m_drawCount = 0;
    QFutureWatcher<QImage>* m_watcher = nullptr;
    QMetaObject::Connection m_storeConnection;
};

} // namespace fw
