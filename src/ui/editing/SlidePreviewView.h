#pragma once

#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace fw {

class Slide;
struct ChangeEvent;

// One stored slide as it will be exported: its image filling the largest
// frame of the ratio that fits the widget, the main text and the subtitle over
// it, rounded corners and a faint shadow. Reads the slide's fields on every
// paint and repaints when the store reports a change to the slide (or to its
// asset). Changes nothing.
class SlidePreviewView : public QWidget {
    Q_OBJECT
public:
    explicit SlidePreviewView(QWidget* parent = nullptr, ImageLoader* loader = nullptr);
    SlidePreviewView(std::shared_ptr<Slide> slide, AspectRatio aspectRatio, QWidget* parent = nullptr);

    void setSlide(std::shared_ptr<Slide> slide);
    const std::shared_ptr<Slide>& slide() const { return m_slide; }
    void setAspectRatio(AspectRatio ratio);
    AspectRatio aspectRatio() const { return m_aspectRatio; }
    // An image already in memory, drawn instead of loading the slide's file.
    void setPreloadedImage(const QImage& image);

    // The slide's frame in widget coordinates.
    QRectF frameRect() const;
    const LoadedImage& loadedImage() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onStoreChanged(const ChangeEvent& event);

    std::shared_ptr<Slide> m_slide;
    AspectRatio m_aspectRatio = AspectRatio::tiktok;
    QImage m_preloaded;
    LoadedImage m_image;
    QMetaObject::Connection m_storeConnection;
};

} // namespace fw
