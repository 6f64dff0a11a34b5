#pragma once

#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <memory>

namespace fw {

class Slide;
struct ChangeEvent;

// A stored slide drawn once by the shared slide painter and kept, for views
// that show many slides (gallery cards, the editor's slide list) and must
// not redraw every slide on every paint. The kept picture is thrown away
// only when something it shows changes: a drawn field of the slide (not its
// order), its asset's file, the arrival of its image, or a new size. The
// image is decoded off the main thread at the drawn size.
class SlidePicture final : public QObject {
    Q_OBJECT
public:
    explicit SlidePicture(QObject* parent = nullptr, ImageLoader* loader = nullptr);

    void setSlide(std::shared_ptr<Slide> slide);
    const std::shared_ptr<Slide>& slide() const { return m_slide; }
    // Whether the image decode may go ahead now (e.g. the view is on screen).
    void setWanted(ImageLoader::Wanted wanted) { m_image.setWanted(std::move(wanted)); }

    // The slide in a frame of `frameSize` points at `dpr`, with margin() of
    // room on every side for its faint shadow; draw it at the frame's top
    // left minus margin(). Drawn now only when the kept one is out of date.
    const QImage& picture(QSizeF frameSize, qreal dpr);
    static double margin();

    // How many times a picture was drawn (a cache that works keeps this low).
    int drawCount() const { return m_drawCount; }
    const LoadedImage& loadedImage() const { return m_image; }

signals:
    // The kept picture went out of date; the view should repaint.
    void changed();

private:
    void onStoreChanged(const ChangeEvent& event);
    void invalidate();

    std::shared_ptr<Slide> m_slide;
    LoadedImage m_image;
    QImage m_picture;
    QSizeF m_drawnFor;
    qreal m_drawnDpr = 0;
    bool m_valid = false;
    int m_drawCount = 0;
    QMetaObject::Connection m_storeConnection;
};

} // namespace fw
