#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace fw {

class ModelContext;
class Slide;
class SlideListView;
class Slideshow;

// The editor sheet of one slideshow: a window-modal dialog of at least
// 1200 × 800 titled "Edit Slideshow", with "Done" and "Export" in its
// toolbar and a close button in the top-trailing corner, over three panes:
// the slide list (150 to 200 wide), the canvas of the selected slide (at
// least 400 wide) and, while a slide is selected, its inspector (320 wide).
// Slides are listed and selected in ascending order (stable). Done, the
// close button, Escape and closing the window all let the canvas write its
// pending edits back before the sheet goes.
class SlideshowDetailView final : public QDialog {
    Q_OBJECT
public:
    static constexpr int inspectorWidth = 320;
    static constexpr int canvasMinimumWidth = 400;

    SlideshowDetailView(ModelContext& context, std::shared_ptr<Slideshow> slideshow, QWidget* parent = nullptr);
    ~SlideshowDetailView() override;

    const std::shared_ptr<Slideshow>& slideshow() const { return m_slideshow; }
    int selectedSlideIndex() const { return m_selectedSlideIndex; }
    QColor boxColor() const { return m_boxColor; }
    // The inspector's colour controls write here.
    void setBoxColor(const QColor& color);
    // The slides as listed: ascending order, equal orders in stored sequence.
    std::vector<std::shared_ptr<Slide>> sortedSlides() const;
    std::shared_ptr<Slide> selectedSlide() const;

    void selectSlide(int index, const std::shared_ptr<Slide>& slide);
    // Runs as the sheet is first shown: repairs the order, lists the slides
    // and takes the box colour of the first one.
    void prepareEditor();
    void closeEditor();

    SlideListView* slideList() const { return m_slideList; }
    // The centre pane's and the inspector's places in the split view.
    QWidget* canvasSlot() const { return m_canvasSlot; }
    QWidget* inspectorSlot() const { return m_inspectorSlot; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* doneButton() const { return m_done; }
    QToolButton* closeButton() const { return m_close; }
    QSplitter* panes() const { return m_panes; }

signals:
    void boxColorChanged(const QColor& color);
    void selectedSlideIndexChanged(int index);

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPanesForSelection();
    void writeBackCanvas();

    ModelContext& m_context;
    std::shared_ptr<Slideshow> m_slideshow;
    int m_selectedSlideIndex = 0;
    QColor m_boxColor = Qt::white;
    bool m_prepared = false;

    SlideListView* m_slideList = nullptr;
    QSplitter* m_panes = nullptr;
    QWidget* m_canvasSlot = nullptr;
    QVBoxLayout* m_canvasLayout = nullptr;
    QWidget* m_inspectorSlot = nullptr;
    QVBoxLayout* m_inspectorLayout = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_done = nullptr;
    QToolButton* m_close = nullptr;
};

} // namespace fw
