#pragma once

#include <QWidget>
#include <memory>

namespace fw {

class ImageLoader;
class SlideCanvasView;
class Slideshow;
struct ChangeEvent;

// The centre pane of the slideshow editor: the window colour, and over it
// the canvas of the slide at `selectedSlideIndex` among the slides in
// ascending order. A new selected slide (by identity) gets a fresh canvas and
// the previous one writes back as it goes; an index out of range shows only
// the colour. Follows the slideshow's slides as they change.
class SlideshowDetailPreviewView : public QWidget {
    Q_OBJECT
public:
    SlideshowDetailPreviewView(std::shared_ptr<Slideshow> slideshow, int selectedSlideIndex,
                               QWidget* parent = nullptr, ImageLoader* loader = nullptr);

    const std::shared_ptr<Slideshow>& slideshow() const { return m_slideshow; }
    int selectedSlideIndex() const { return m_index; }
    void setSelectedSlideIndex(int index);
    // The canvas shown, or null.
    SlideCanvasView* canvas() const { return m_canvas; }

private:
    void onStoreChanged(const ChangeEvent& event);
    void refresh();

    std::shared_ptr<Slideshow> m_slideshow;
    int m_index;
    ImageLoader* m_loader;
    SlideCanvasView* m_canvas = nullptr;
};

} // namespace fw
