/*
 * Tests the slide canvas and the preview pane that hosts it, from mouse and key events down to the
 * stored Slide records. The canvas edits local copies of text, position and scale, and writes them
 * back later: after a delay that follows a move, on a background click, or when the canvas goes
 * away. The fixture logs each property update with its time, so the tests can tell what was
 * written, to which slide and when. Changes made directly on a record travel the other way and
 * must show in the canvas at once.
 */
#include "EditingTestSupport.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/SlidePreset.h"
#include "core/model/Slideshow.h"
#include "core/rendering/SystemColors.h"
#include "support/StdoutCapture.h"
#include "ui/editing/CaretTextView.h"
#include "ui/editing/InPlaceTextEditor.h"
#include "ui/editing/SlideCanvasView.h"
#include "ui/editing/SlideshowDetailPreviewView.h"

#include <QElapsedTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace fw;
using namespace fw::testing;

namespace {

// One property update, stamped in milliseconds since SetUp() started the clock, so that delays can
// be measured against the end of a gesture.
struct Write {
    const Record* record;
    Property property;
    qint64 atMs;
};

// Holds a slideshow of three boxed slides, Alpha, Beta and Gamma, with orders 0, 1 and 2, and
// opens the pane only when a test calls showPane().
class SlideCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StdoutCapture quiet;
        for (const char* text : {"Alpha", "Beta", "Gamma"}) {
            auto slide = Slide::create(nullptr, QString::fromLatin1(text), QStringLiteral("sub"), TextStyle::boxed,
                                       static_cast<qint64>(slides.size()));
            slides.push_back(slide);
        }
        slideshow = Slideshow::create(slides, AspectRatio::tiktok);
        context->insert(slideshow);
        quiet.take();
        clock.start();
        // Connected after the slideshow has been inserted, so the log starts empty and building
        // the data leaves no trace in it.
        QObject::connect(context.get(), &ModelContext::changed, context.get(), [this](const ChangeEvent& e) {
            if (e.kind == ChangeEvent::Kind::Updated)
                writes.push_back({e.record.get(), e.property, clock.elapsed()});
        });
    }

    // The centre pane in a window of its own, 500 × 900.
    SlideshowDetailPreviewView* showPane(int index = 0)
    {
        window.resize(500, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new SlideshowDetailPreviewView(slideshow, index);
        // The layout hands the pane to window, which deletes it unless a test has done so before.
        layout->addWidget(pane);
        EXPECT_TRUE(activate(window));
        return pane;
    }
    // Looked up afresh on each call because selecting another slide replaces the canvas, and an
    // index out of range leaves none. A pointer kept across a selection change may dangle.
    SlideCanvasView* canvas() const { return pane->canvas(); }

    std::vector<Property> writesTo(const std::shared_ptr<Slide>& slide) const
    {
        std::vector<Property> out;
        for (const Write& w : writes)
            if (w.record == slide.get())
                out.push_back(w.property);
        return out;
    }

    // Opens the block's editor and types at the end of its text.
    static void typeInto(DraggableTextView* block, const QString& keys)
    {
        block->beginEditing(std::nullopt);
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_NE(block->editor(), nullptr);
        CaretTextView* text = block->editor()->textView();
        // The caret moves to the end of the text when the posted focus request runs, so typing has
        // to wait for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
        QTest::keyClicks(text, keys);
    }

    static void dragBlock(SlideCanvasView* c, DraggableTextView* block, QPointF by)
    {
        // The hit area is in the coordinates of the canvas surface, which is also the reference
        // widget passed to drag().
        const QPointF from = block->hitArea().center();
        drag(block, c->surface(), from, from + by);
    }

    static void clickBackground(SlideCanvasView* c)
    {
        // The bottom left corner lies clear of the text blocks, so the click reaches the surface
        // itself.
        const QPointF corner(4, c->surface()->height() - 4);
        sendMouse(c->surface(), c->surface(), QEvent::MouseButtonPress, corner);
        sendMouse(c->surface(), c->surface(), QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
    }

    // Long enough for posted events to run, yet far shorter than the commit delay, so a delayed
    // write does not slip in here.
    static void settle() { QTest::qWait(30); }

    std::unique_ptr<ModelContext> context = ModelContext::inMemory();
    std::vector<std::shared_ptr<Slide>> slides;
    std::shared_ptr<Slideshow> slideshow;
    QElapsedTimer clock;
    std::vector<Write> writes;
    QWidget window;
    SlideshowDetailPreviewView* pane = nullptr;
};

} // namespace

TEST(SlideCanvasFit, FitsTheRatioInsideAThirtyPointMarginHeightBoundOnEquality)
{
    struct Case {
        QSizeF offered;
        std::optional<AspectRatio> ratio;
        QSizeF expected;
    };
    // The margin takes 30 from each side: 1000 × 800 leaves 940 × 740, and a 9:16 card of height
    // 740 is 416.25 wide. Without a ratio the result is the same as for tiktok. An offer of 40 ×
    // 40 is smaller than the margins and gives an empty size, not a negative one.
    for (const Case& c : {Case{{1000, 800}, AspectRatio::tiktok, {416.25, 740}},
                          Case{{500, 900}, AspectRatio::square, {440, 440}},
                          Case{{1000, 800}, std::nullopt, {416.25, 740}},
                          Case{{1000, 800}, AspectRatio::instagram, {592, 740}},
                          Case{{460, 560}, AspectRatio::instagram, {400, 500}}, // both fit exactly
                          Case{{40, 40}, AspectRatio::square, {0, 0}}}) {
        const QSizeF s = SlideCanvasView::fittedSize(c.offered, c.ratio);
        EXPECT_NEAR(s.width(), c.expected.width(), 1e-9) << c.offered.width() << "x" << c.offered.height();
        EXPECT_NEAR(s.height(), c.expected.height(), 1e-9);
    }
}

TEST_F(SlideCanvas, PaneShowsTheSelectedSlideInOrderOnTheWindowColourAndNothingOutOfRange)
{
    // Stored sequence differs from the order: index 0 is the lowest order.
    slides[0]->setOrder(2);
    // Orders are now Alpha 2, Beta 1 and Gamma 0, so index 0 must show Gamma although it was
    // stored last.
    slides[2]->setOrder(0);
    showPane(0);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->slide(), slides[2]);
    EXPECT_EQ(canvas()->mainTextView()->text(), QStringLiteral("Gamma"));

    window.resize(1000, 800);
    QTest::qWait(10);
    EXPECT_NEAR(canvas()->canvasRect().width(), 416.25, 1e-9);
    EXPECT_NEAR(canvas()->canvasRect().height(), 740, 1e-9);
    EXPECT_EQ(canvas()->mainTextView()->containerSize(), QSizeF(416.25, 740));

    // Corners rounded by 12, a shadow falling 10 points down, the window
    // colour away from the card.
    const QImage shot = window.grab().toImage();
    const QRectF card = canvas()->canvasRect();
    // From here on this colour hides the fixture's window widget of the same name, which is why
    // the grab comes first.
    const QColor window = pane->palette().color(QPalette::Window);
    const QColor grey = SystemColors::systemGray();
    auto at = [&](QPointF p) { return shot.pixelColor(p.toPoint()); };
    EXPECT_EQ(at(card.center() + QPointF(0, 300)), grey);
    // One point in from the corner is still outside the arc of radius 12, while 12 points along
    // the top edge the arc has ended and the card's grey begins.
    EXPECT_NE(at(card.topLeft() + QPointF(1, 1)), grey);
    EXPECT_EQ(at(card.topLeft() + QPointF(12, 0.5)), grey);
    // Both probes sit 6 points off the card. The shadow is shifted downwards, so the lower one
    // must be darker, yet the upper one still darker than the bare window.
    const QColor below = at(QPointF(card.center().x(), card.bottom() + 6));
    const QColor above = at(QPointF(card.center().x(), card.top() - 6));
    EXPECT_LT(below.lightness(), above.lightness());
    EXPECT_LT(above.lightness(), window.lightness());
    EXPECT_EQ(at(QPointF(2, 2)), window);

    // With three slides the valid indexes are 0 to 2, so 3 and -1 are the nearest misses on either
    // side.
    pane->setSelectedSlideIndex(3);
    EXPECT_EQ(canvas(), nullptr);
    pane->setSelectedSlideIndex(-1);
    EXPECT_EQ(canvas(), nullptr);
    pane->setSelectedSlideIndex(1);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->slide(), slides[1]);
}

TEST_F(SlideCanvas, TwoDragsEndedApartGiveOneWriteHalfASecondAfterTheSecondOfOnlyThePosition)
{
    showPane();
    SlideCanvasView* c = canvas();
    dragBlock(c, c->mainTextView(), QPointF(30, 0));
    EXPECT_TRUE(writes.empty()); // nothing during or at the end of a gesture
    // Shorter than the commit delay, so the first drag's write is still pending when the second
    // drag begins and has to be put off by it.
    QTest::qWait(300);
    dragBlock(c, c->mainTextView(), QPointF(0, 40));
    const qint64 secondEnd = clock.elapsed();
    const QPointF expected = c->localTextPos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writes.empty(); }, 10000));
    settle();
    EXPECT_GE(writes.front().atMs - secondEnd, SlideCanvasView::commitDelayMs);
    // Text, scale and the other fields were not changed, and a write-back leaves such fields alone
    // instead of storing them again.
    EXPECT_EQ(writesTo(slides[0]), (std::vector<Property>{Property::textX, Property::textY}));
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_EQ(slides[0]->textX(), expected.x());
    EXPECT_EQ(slides[0]->textY(), expected.y());
    // A drag of 30 points is stored as a fraction of the card: at 440 wide the new x is 0.5 + 30 /
    // 440, about 0.568.
    EXPECT_NEAR(slides[0]->textX(), 0.5 + 30.0 / c->canvasRect().width(), 1e-12);

    // A click on the background with nothing changed writes nothing.
    writes.clear();
    clickBackground(c);
    settle();
    EXPECT_TRUE(writes.empty());
}

TEST_F(SlideCanvas, TypedTextReachesTheRecordOnlyWithTheNextWriteBackOfAnyKind)
{
    enum class Then { backgroundClick, nextMove, otherSlide, canvasGone };
    // Each round adds one more "!" to the same slide, so the text is read anew at the top of the
    // loop. The round that deletes the pane comes last.
    for (Then then : {Then::backgroundClick, Then::nextMove, Then::otherSlide, Then::canvasGone}) {
        SCOPED_TRACE(static_cast<int>(then));
        if (!pane)
            showPane();
        // Needed after the round that left slide 1 selected.
        pane->setSelectedSlideIndex(0);
        SlideCanvasView* c = canvas();
        const QString before = slides[0]->text();
        typeInto(c->mainTextView(), QStringLiteral("!"));
        EXPECT_EQ(c->localText(), before + QStringLiteral("!"));
        settle();
        EXPECT_EQ(slides[0]->text(), before); // typing schedules nothing

        switch (then) {
        case Then::backgroundClick:
            clickBackground(c);
            settle();
            EXPECT_FALSE(c->mainTextView()->isFocused()); // editing ended, after the write
            break;
        case Then::nextMove:
            // The subtitle is dragged, not the edited block, to show that the delayed write-back
            // carries the pending main text along with the position.
            dragBlock(c, c->subtitleView(), QPointF(0, -30));
            EXPECT_EQ(slides[0]->text(), before);
            ASSERT_TRUE(QTest::qWaitFor([&] { return slides[0]->text() != before; }, 10000));
            break;
        case Then::otherSlide:
            pane->setSelectedSlideIndex(1);
            settle();
            break;
        case Then::canvasGone:
            // Destroying the pane takes the canvas with it, and the typed text must still reach
            // the record.
            delete pane;
            pane = nullptr;
            settle();
            break;
        }
        EXPECT_EQ(slides[0]->text(), before + QStringLiteral("!"));
    }
}

TEST_F(SlideCanvas, DoubleClickOnABlockOpensItsEditorAndTheClosingReleaseLeavesItOpen)
{
    showPane();
    SlideCanvasView* c = canvas();
    DraggableTextView* block = c->mainTextView();
    // Press, release, press, double click, release: as a real double click arrives.
    const QPointF at = block->hitArea().center();
    sendMouse(block, c->surface(), QEvent::MouseButtonPress, at);
    doubleClick(block, c->surface(), at);
    settle();
    EXPECT_TRUE(block->isFocused());
    ASSERT_NE(block->editor(), nullptr);
    // Shows that the editor stayed open because of the double click and not because it cannot
    // close.
    clickBackground(c);
    settle();
    EXPECT_FALSE(block->isFocused());
}

TEST_F(SlideCanvas, SwitchingSlidesQuicklyWritesEachSlideFromItsOwnCanvas)
{
    showPane();
    typeInto(canvas()->mainTextView(), QStringLiteral("1"));
    dragBlock(canvas(), canvas()->mainTextView(), QPointF(20, 0));
    // Read before the selection changes, since the canvas holding this local value is about to be
    // replaced.
    const double movedX = canvas()->localTextPos().x();
    pane->setSelectedSlideIndex(1);
    typeInto(canvas()->mainTextView(), QStringLiteral("2"));
    pane->setSelectedSlideIndex(2);
    // No event loop turn lies between these two selections, so Gamma's canvas is gone almost as
    // soon as it was made and must leave no write behind.
    pane->setSelectedSlideIndex(0);
    settle();
    EXPECT_EQ(slides[0]->text(), QStringLiteral("Alpha1"));
    EXPECT_EQ(slides[0]->textX(), movedX);
    EXPECT_EQ(slides[1]->text(), QStringLiteral("Beta2"));
    // Beta was typed into but not moved, so Alpha's new x must not leak into it.
    EXPECT_EQ(slides[1]->textX(), 0.5);
    EXPECT_EQ(slides[2]->text(), QStringLiteral("Gamma"));
    EXPECT_TRUE(writesTo(slides[2]).empty());
    // The fresh canvas starts from the stored values.
    EXPECT_EQ(canvas()->localText(), QStringLiteral("Alpha1"));
    EXPECT_EQ(canvas()->localTextPos().x(), movedX);
    // Outlasts the commit that the drag had scheduled on the first canvas; if it still fired, it
    // must not undo or double anything.
    QTest::qWait(SlideCanvasView::commitDelayMs + 200);
    EXPECT_EQ(slides[0]->text(), QStringLiteral("Alpha1"));
}

TEST_F(SlideCanvas, ChangesMadeElsewhereReachTheLocalCopiesAtOnce)
{
    showPane();
    SlideCanvasView* c = canvas();
    typeInto(c->mainTextView(), QStringLiteral("xyz"));
    // The inspector writes the record's text directly.
    slides[0]->setText(QStringLiteral("From the inspector"));
    EXPECT_EQ(c->localText(), QStringLiteral("From the inspector"));
    EXPECT_EQ(c->mainTextView()->text(), QStringLiteral("From the inspector"));
    // The open editor has to follow too, or its old "xyz" text would come back with the next
    // keystroke.
    EXPECT_EQ(c->mainTextView()->editor()->text(), QStringLiteral("From the inspector"));
    clickBackground(c);
    settle();
    EXPECT_EQ(slides[0]->text(), QStringLiteral("From the inspector"));

    // A preset moves and rescales the blocks at once; the write-back it
    // schedules keeps the preset's values. Style and colour are the record's.
    auto preset = SlidePreset::create(*slides[1], QStringLiteral("P"));
    preset->setTextX(0.2);
    preset->setTextY(0.3);
    preset->setTextScale(1.5);
    preset->setSubtitleScale(0.7);
    preset->setTextStyle(TextStyle::neon);
    slides[0]->apply(*preset);
    EXPECT_EQ(c->mainTextView()->position(), QPointF(0.2, 0.3));
    EXPECT_EQ(c->mainTextView()->scale(), 1.5);
    EXPECT_EQ(c->subtitleView()->scale(), 0.7);
    EXPECT_EQ(c->mainTextView()->style(), TextStyle::neon);
    EXPECT_TRUE(c->hasPendingCommit());
    // Drops the updates made by apply() itself. The commit that follows finds local copies equal
    // to the record, so the log must stay empty.
    writes.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->hasPendingCommit(); }, 10000));
    settle();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(slides[0]->textX(), 0.2);
    EXPECT_EQ(slides[0]->textScale(), 1.5);
}

TEST_F(SlideCanvas, DeletingTheWholeSubtitleRemovesItsBlockAndEditorAtOnce)
{
    showPane();
    SlideCanvasView* c = canvas();
    ASSERT_NE(c->subtitleView(), nullptr);
    // With no keys this just opens the subtitle's editor and waits for its focus.
    typeInto(c->subtitleView(), QString());
    // Three presses for the three letters of "sub". The last one removes the block together with
    // the editor that received the key.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(c->localSubtitle(), QString());
    EXPECT_EQ(c->subtitleView(), nullptr);
    clickBackground(c);
    settle();
    EXPECT_EQ(slides[0]->subtitle(), QString());
    // Only the inspector gives it text again.
    slides[0]->setSubtitle(QStringLiteral("back"));
    // The block is a new object after its removal, so it is fetched again and not taken from an
    // earlier pointer.
    ASSERT_NE(c->subtitleView(), nullptr);
    EXPECT_EQ(c->subtitleView()->text(), QStringLiteral("back"));
}
