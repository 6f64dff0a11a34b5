/*
 * Checks that the slide inspector and the canvas stay in step when they show the same slide side
 * by side. The fixture puts both in one host window, and the tests send key and mouse events to
 * one side, then read the slide record and the other side. Canvas typing is held as local text
 * until editing ends, while inspector typing reaches the record at once, and the first two tests
 * turn on that difference.
 */
#include "EditingTestSupport.h"
#include "InspectorFixture.h"

#include "ui/editing/CaretTextView.h"
#include "ui/editing/GrowingTextField.h"
#include "ui/editing/InPlaceTextEditor.h"
#include "ui/editing/SlideCanvasView.h"
#include "ui/editing/SlidePresetsSection.h"
#include "ui/editing/SlideshowDetailPreviewView.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace fw {
namespace {

// The inspector beside the canvas of the same slide, as the editor sheet shows them.
class InspectorWithCanvas : public test::InspectorFixture {
protected:
    void SetUp() override
    {
        slideshow = makeSlideshow(2, QStringLiteral("Slide "));
        slide = slideshow->sortedSlides()[0];
        slide->setTextStyle(TextStyle::boxed);
        // The cast is unchecked, so this relies on the fixture's host having a box layout.
        static_cast<QBoxLayout*>(host.layout())->setDirection(QBoxLayout::LeftToRight);
        pane = new SlideshowDetailPreviewView(slideshow, 0, &host);
        pane->setMinimumWidth(500);
        host.layout()->addWidget(pane);
        host.resize(900, 900);
        show(slide, slideshow);
        inspector->setFixedWidth(320);
    }

    // The ASSERT lines return from this helper alone, not from the test that called it, so a test
    // has to check the canvas text itself before relying on it.
    void typeOnCanvas(const QString& keys)
    {
        DraggableTextView* block = pane->canvas()->mainTextView();
        block->beginEditing(std::nullopt);
        ASSERT_NE(block->editor(), nullptr);
        CaretTextView* text = block->editor()->textView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
        QTest::keyClicks(text, keys);
    }

    void clickCanvasBackground()
    {
        QWidget* surface = pane->canvas()->surface();
        // Four pixels in from the left and bottom edges, so a surface 600 high is pressed at (4,
        // 596).
        const QPointF corner(4, surface->height() - 4);
        testing::sendMouse(surface, surface, QEvent::MouseButtonPress, corner);
        testing::sendMouse(surface, surface, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
        // The write-back and the end of editing are posted; let them run.
        QTest::qWait(50);
    }

    std::shared_ptr<Slideshow> slideshow;
    std::shared_ptr<Slide> slide;
    SlideshowDetailPreviewView* pane = nullptr;
};

// The later edit wins. The inspector's keystroke writes the record, and that must also replace the
// canvas's pending " canvas" text; otherwise ending the canvas edit would write the older typing
// over "Slide 0!".
TEST_F(InspectorWithCanvas, TypingInTheInspectorReplacesUnwrittenCanvasTyping)
{
    typeOnCanvas(QStringLiteral(" canvas"));
    ASSERT_EQ(pane->canvas()->localText(), QStringLiteral("Slide 0 canvas"));
    EXPECT_EQ(slide->text(), QStringLiteral("Slide 0"));

    auto* field = find<GrowingTextField>(QStringLiteral("mainTextField"));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("!"));
    EXPECT_EQ(slide->text(), QStringLiteral("Slide 0!"));
    EXPECT_EQ(pane->canvas()->localText(), QStringLiteral("Slide 0!"));

    clickCanvasBackground();
    EXPECT_EQ(slide->text(), QStringLiteral("Slide 0!"));
    EXPECT_EQ(field->text(), QStringLiteral("Slide 0!"));
}

TEST_F(InspectorWithCanvas, CanvasTypingWrittenBackShowsInTheInspector)
{
    typeOnCanvas(QStringLiteral("?"));
    auto* field = find<GrowingTextField>(QStringLiteral("mainTextField"));
    // Editing has not ended yet, so the record and the field still hold the old text.
    EXPECT_EQ(field->text(), QStringLiteral("Slide 0"));
    clickCanvasBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slide->text() == QStringLiteral("Slide 0?"); }, 5000));
    EXPECT_EQ(field->text(), QStringLiteral("Slide 0?"));
}

TEST_F(InspectorWithCanvas, ApplyingAPresetMovesTheCanvasBlocksAtOnce)
{
    auto source = makeSlide(QStringLiteral("src"), TextStyle::neon);
    source->setTextX(0.2);
    source->setTextY(0.3);
    source->setTextScale(1.5);
    auto preset = SlidePreset::create(*source, QStringLiteral("Corner"));
    context->insert(preset);
    inspector->presetsSection()->setSelectedPreset(preset);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyPresetButton")), Qt::LeftButton);

    // No wait stands between the click and these checks, so the canvas has to take the new values
    // while the click is being handled.
    DraggableTextView* block = pane->canvas()->mainTextView();
    EXPECT_EQ(block->position(), QPointF(0.2, 0.3));
    EXPECT_EQ(block->scale(), 1.5);
    EXPECT_EQ(block->style(), TextStyle::neon);
    EXPECT_EQ(slide->textX(), 0.2);
}

} // namespace
} // namespace fw
