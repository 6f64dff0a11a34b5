/*
 * Runs the slideshow editor as a dialog with a slide list, a canvas pane and an inspector pane.
 * The constructor builds the fixed frame, and the first show event calls prepareEditor to fill it
 * from the slideshow. A click in the list goes through selectSlide, which moves the list, the
 * canvas and the inspector to the same index and then loads the slide's box colour into the
 * ColorBinding shared with the inspector. Closing goes through done, which commits the canvas's
 * edits before the dialog ends.
 */
#include "ui/editing/SlideshowDetailView.h"

#include "core/model/ColorHex.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "ui/common/ColorBinding.h"
#include "ui/common/ExportPanel.h"
#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"
#include "ui/editing/SlideCanvasView.h"
#include "ui/editing/SlideInspectorView.h"
#include "ui/editing/SlideListView.h"
#include "ui/editing/SlideshowDetailPreviewView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace fw {

namespace {

// Makes an empty pane whose content comes later; the caller gets the widget as the result and its
// layout through the pointer, which must not be null.
QWidget* paneSlot(const QString& name, QVBoxLayout** layout, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setObjectName(name);
    *layout = new QVBoxLayout(slot);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    return slot;
}

} // namespace

SlideshowDetailView::SlideshowDetailView(ModelContext& context, std::shared_ptr<Slideshow> slideshow,
                                         QWidget* parent)
    : QDialog(parent), m_context(context), m_slideshow(std::move(slideshow)),
      m_boxColor(new ColorBinding(QColor(Qt::white), this))
{
    setObjectName(QStringLiteral("slideshowDetailView"));
    setWindowTitle(QStringLiteral("Edit Slideshow"));
    setAccessibleName(QStringLiteral("Edit Slideshow"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(1200, 800);
    setSizeGripEnabled(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Toolbar: Done in the cancellation place, the title, Export as the
    // primary action; the close button floats over the top-trailing corner.
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("editorToolbar"));
    auto* bar = new QHBoxLayout(toolbar);
    // The right margin of 64 keeps Export clear of the close button, which lies over the toolbar
    // outside its layout and is placed by resizeEvent.
    bar->setContentsMargins(12, 8, 12 + 20 + 32, 8);
    m_done = new QPushButton(QStringLiteral("Done"), toolbar);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAccessibleName(QStringLiteral("Done"));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press this one and
    // close the editor.
    m_done->setAutoDefault(false);
    bar->addWidget(m_done);
    bar->addStretch(1);
    auto* title = new QLabel(QStringLiteral("Edit Slideshow"), toolbar);
    title->setObjectName(QStringLiteral("editorTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    bar->addWidget(title);
    bar->addStretch(1);
    m_export = new QPushButton(Symbols::icon(QStringLiteral("square.and.arrow.up")), QStringLiteral("Export"),
                               toolbar);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setAccessibleName(QStringLiteral("Export"));
    m_export->setAutoDefault(false);
    bar->addWidget(m_export);
    root->addWidget(toolbar);

    m_panes = new QSplitter(Qt::Horizontal, this);
    m_panes->setObjectName(QStringLiteral("editorPanes"));
    m_panes->setChildrenCollapsible(false);
    m_slideList = new SlideListView(m_panes);
    m_panes->addWidget(m_slideList);
    m_canvasSlot = paneSlot(QStringLiteral("canvasPane"), &m_canvasLayout, m_panes);
    m_canvasSlot->setMinimumWidth(canvasMinimumWidth);
    m_panes->addWidget(m_canvasSlot);
    m_inspectorSlot = paneSlot(QStringLiteral("inspectorPane"), &m_inspectorLayout, m_panes);
    m_inspectorSlot->setFixedWidth(inspectorWidth);
    Palette::fillBackground(m_inspectorSlot, Palette::controlBackground());
    m_panes->addWidget(m_inspectorSlot);
    m_panes->setStretchFactor(0, 0);
    // Only the canvas has a stretch factor, so it takes the extra width when the window grows: 200
    // more pixels go to it, and the list and inspector keep theirs.
    m_panes->setStretchFactor(1, 1);
    m_panes->setStretchFactor(2, 0);
    // The list starts wide enough for its thumbnails beside the scroll bar.
    m_panes->setSizes({180, 1200 - 180 - inspectorWidth, inspectorWidth});
    root->addWidget(m_panes, 1);

    // Not in any layout, so resizeEvent has to place it; it must exist before the first resize
    // event arrives.
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setIcon(Symbols::icon(QStringLiteral("xmark.circle.fill")));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::StrongFocus);

    connect(m_done, &QPushButton::clicked, this, &SlideshowDetailView::closeEditor);
    connect(m_close, &QToolButton::clicked, this, &SlideshowDetailView::closeEditor);
    connect(m_export, &QPushButton::clicked, this,
            [this] { ExportPanel::presentExportPanel(m_slideshow, this); });
    connect(m_slideList, &SlideListView::slideClicked, this, &SlideshowDetailView::selectSlide);
    resize(1200, 800);
}

SlideshowDetailView::~SlideshowDetailView() = default;

std::vector<std::shared_ptr<Slide>> SlideshowDetailView::sortedSlides() const
{
    return m_slideshow->sortedSlides();
}

// Looks the slide up in the current order on each call. The result is null for an index out of
// range: with no slides, index 0 is not below the size 0.
std::shared_ptr<Slide> SlideshowDetailView::selectedSlide() const
{
    const auto slides = sortedSlides();
    if (m_selectedSlideIndex < 0 || m_selectedSlideIndex >= int(slides.size()))
        return nullptr;
    return slides[std::size_t(m_selectedSlideIndex)];
}

QColor SlideshowDetailView::boxColor() const
{
    return m_boxColor->value();
}

void SlideshowDetailView::prepareEditor()
{
    // Set first, so that a further show event does not build a second preview.
    m_prepared = true;
    // The order is put right before anything reads it, so the list and the preview count the
    // slides the same way.
    m_slideshow->normalizeSlideOrder();
    const auto slides = sortedSlides();
    m_slideList->setSlides(slides, m_slideshow->effectiveAspectRatio());
    m_slideList->setSelectedIndex(m_selectedSlideIndex, false);
    if (!slides.empty())
        m_boxColor->setValue(colorFromHex(slides.front()->boxColorHex()));
    m_preview = new SlideshowDetailPreviewView(m_slideshow, m_selectedSlideIndex, m_canvasSlot);
    m_canvasLayout->addWidget(m_preview);
    showPanesForSelection();
}

// The index and the slide must belong together: the list, canvas and inspector follow the index,
// while the colour is read from the slide. With a null slide the colour stays as it was.
void SlideshowDetailView::selectSlide(int index, const std::shared_ptr<Slide>& slide)
{
    m_selectedSlideIndex = index;
    m_slideList->setSelectedIndex(index);
    // A fresh canvas for the new slide; the one left writes back as it goes.
    if (m_preview)
        m_preview->setSelectedSlideIndex(index);
    // The inspector takes the slide before the colour, so that the colour
    // lands on the slide it came from.
    showPanesForSelection();
    if (slide)
        m_boxColor->setValue(colorFromHex(slide->boxColorHex()));
    // Sent last, so listeners find the panes and the colour already switched.
    emit selectedSlideIndexChanged(index);
}

void SlideshowDetailView::showPanesForSelection()
{
    const std::shared_ptr<Slide> slide = selectedSlide();
    // Without a slide the pane is hidden but its inspector is kept, ready for the next selection.
    m_inspectorSlot->setVisible(slide != nullptr);
    if (!slide)
        return;
    // One inspector serves all slides: it is built for the first slide selected and is later only
    // handed another one.
    if (m_inspector) {
        m_inspector->setSlide(slide, m_slideshow);
    } else {
        m_inspector = new SlideInspectorView(m_context, slide, m_slideshow, m_boxColor, m_inspectorSlot);
        m_inspectorLayout->addWidget(m_inspector);
    }
}

void SlideshowDetailView::writeBackCanvas()
{
    // There is no preview before the first show, and no canvas when the index names no slide; then
    // there is nothing to commit.
    if (m_preview && m_preview->canvas())
        m_preview->canvas()->commitLocalEdits();
}

void SlideshowDetailView::closeEditor()
{
    // accept() calls done(), which is virtual, so the canvas is written back on this path as well.
    accept();
}

void SlideshowDetailView::done(int result)
{
    // Every way out (Done, the close button, Escape, the window's own close)
    // passes here: the canvas's pending text and geometry land first.
    writeBackCanvas();
    // The base call hides the dialog and emits finished, so code waiting for that signal reads
    // slides that already hold the last edits.
    QDialog::done(result);
}

void SlideshowDetailView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come again whenever the dialog is shown anew; the panes are filled just once.
    if (!m_prepared)
        prepareEditor();
}

void SlideshowDetailView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize hint = m_close->sizeHint();
    // Puts the right edge 20 pixels in from the window's and the vertical centre near 24 whatever
    // the button's height. At width 1200 and a hint of 30 by 30 it lands at x 1150 and y 9, to the
    // right of the toolbar's content, which ends at 1136.
    m_close->setGeometry(width() - 20 - hint.width(), 20 - hint.height() / 2 + 4, hint.width(), hint.height());
    // Keeps the button above the toolbar, its sibling, which covers the same corner.
    m_close->raise();
}

} // namespace fw
