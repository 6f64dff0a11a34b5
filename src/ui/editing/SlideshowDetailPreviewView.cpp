/*
 * Keeps one canvas in step with the slide that an index picks from the slideshow's sorted slides.
 * The constructor, a new index and relevant store events all lead to refresh, which looks the
 * slide up again and replaces the canvas only if the slide is a different one.
 */
#include "ui/editing/SlideshowDetailPreviewView.h"

#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "ui/editing/SlideCanvasView.h"

#include <QVBoxLayout>

namespace fw {

SlideshowDetailPreviewView::SlideshowDetailPreviewView(std::shared_ptr<Slideshow> slideshow, int selectedSlideIndex,
                                                       QWidget* parent, ImageLoader* loader)
    : QWidget(parent), m_slideshow(std::move(slideshow)), m_index(selectedSlideIndex), m_loader(loader)
{
    setObjectName(QStringLiteral("slideshowDetailPreview"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_slideshow && m_slideshow->context())
        connect(m_slideshow->context(), &ModelContext::changed, this, &SlideshowDetailPreviewView::onStoreChanged);
    refresh();
}

void SlideshowDetailPreviewView::setSelectedSlideIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    refresh();
}

void SlideshowDetailPreviewView::onStoreChanged(const ChangeEvent& event)
{
    if (!event.record)
        return;
    // The slides, or their order, decide which slide the index names.
    const bool ours = event.record == m_slideshow;
    const bool order = event.type == RecordType::Slide && event.property == Property::order;
    // With slides A, B, C and index 1, deleting A moves the index from B to C. Slides of other
    // slideshows pass this test too; refresh then finds the same slide and returns.
    if (ours || order || (event.type == RecordType::Slide && event.kind == ChangeEvent::Kind::Deleted))
        refresh();
}

void SlideshowDetailPreviewView::refresh()
{
    std::shared_ptr<Slide> slide;
    if (m_slideshow && !m_slideshow->isDeleted()) {
        const std::vector<std::shared_ptr<Slide>> slides = m_slideshow->sortedSlides();
        if (m_index >= 0 && m_index < static_cast<int>(slides.size()))
            slide = slides[static_cast<size_t>(m_index)];
    }
    // Keeping the canvas for an unchanged slide spares the editing state it holds.
    if (m_canvas && m_canvas->slide() == slide)
        return;
    // The canvas left writes back as it goes.
    delete m_canvas;
    m_canvas = nullptr;
    if (!slide)
        return;
    m_canvas = makeSlideCanvas(slide, m_slideshow, this, m_loader);
    layout()->addWidget(m_canvas);
    // A child created under a parent that is already visible starts hidden.
    m_canvas->show();
}

} // namespace fw
