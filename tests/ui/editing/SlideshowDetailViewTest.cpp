/*
 * Opens the slideshow editor sheet on slideshows kept in an in-memory store and drives it by
 * clicks, keys, drags and pinches. The fixture's store() makes slides with chosen orders and box
 * colours, open() shows the sheet, and listed() reads the slides back in the order of the rows.
 * The tests follow the selection through list, canvas, inspector and box colour, and check what
 * closing writes to the slides and what export writes to disk.
 */
#include "core/export/ExportFixture.h"
#include "core/model/ColorHex.h"
#include "core/model/ModelContext.h"
#include "EditingTestSupport.h"
#include "ui/common/ColorBinding.h"
#include "ui/editing/SlideCanvasView.h"
#include "ui/editing/SlideInspectorView.h"
#include "ui/editing/SlideshowDetailPreviewView.h"
#include "ui/editing/SlideListRow.h"
#include "ui/editing/SlideListView.h"
#include "ui/editing/SlideshowDetailView.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

namespace fw {
namespace {

using namespace fw::test;

class SheetTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        m_context = ModelContext::inMemory();
    }
    void TearDown() override
    {
        // The sheet is built on a reference to the context, so it has to go first.
        m_sheet.reset();
        m_context.reset();
        ExportTest::TearDown();
    }

    // A stored slideshow whose slides have these orders (stored in this
    // sequence) and box colours.
    std::shared_ptr<Slideshow> store(const std::vector<std::pair<qint64, QString>>& slides)
    {
        std::vector<TestSlide> defs;
        for (const auto& [order, hex] : slides)
            defs.push_back({order, kRed});
        auto show = makeSlideshow(defs, AspectRatio::tiktok);
        // Box colour and text are matched to the slides by index, which relies on slides() keeping
        // the stored sequence and not sorting by order.
        for (std::size_t i = 0; i < slides.size(); ++i) {
            show->slides()[i]->setBoxColorHex(slides[i].second);
            show->slides()[i]->setText(QStringLiteral("Slide %1").arg(i + 1));
        }
        m_context->insert(show);
        return show;
    }

    SlideshowDetailView& open(const std::shared_ptr<Slideshow>& show)
    {
        // On a second call the new sheet is built before the old one is destroyed, and a reference
        // returned earlier is then no longer valid.
        m_sheet = std::make_unique<SlideshowDetailView>(*m_context, show);
        m_sheet->show();
        return *m_sheet;
    }

    std::vector<std::shared_ptr<Slide>> listed() const
    {
        std::vector<std::shared_ptr<Slide>> out;
        for (SlideListRow* row : m_sheet->slideList()->rows())
            out.push_back(row->slide());
        return out;
    }

    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<SlideshowDetailView> m_sheet;
};

TEST_F(SheetTest, ListsAndSelectsByAscendingOrderAndTakesTheFirstBoxColour)
{
    // Orders 2, 0, 1 sorted upwards give stored[1], stored[2], stored[0]. The selected index
    // counts in that sorted list, so index 0 means stored[1], and the sheet's box colour is that
    // slide's 00BB00.
    const auto show = store({{2, "AA0000"}, {0, "00BB00"}, {1, "0000CC"}});
    const auto stored = show->slides();
    SlideshowDetailView& sheet = open(show);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Slide>>{stored[1], stored[2], stored[0]}));
    EXPECT_EQ(sheet.selectedSlideIndex(), 0);
    EXPECT_EQ(sheet.selectedSlide(), stored[1]);
    EXPECT_EQ(sheet.boxColor(), colorFromHex(QStringLiteral("00BB00")));
    EXPECT_TRUE(sheet.slideList()->rows()[0]->isSelected());
    EXPECT_FALSE(sheet.slideList()->rows()[1]->isSelected());
    EXPECT_TRUE(sheet.inspectorSlot()->isVisible());
    EXPECT_EQ(sheet.inspectorSlot()->width(), SlideshowDetailView::inspectorWidth);
    ASSERT_NE(sheet.inspector(), nullptr);
    EXPECT_EQ(sheet.inspector()->slide(), stored[1]);
    ASSERT_NE(sheet.preview()->canvas(), nullptr);
    EXPECT_EQ(sheet.preview()->canvas()->slide(), stored[1]);
    // Showing the first slide writes nothing into it.
    EXPECT_EQ(stored[1]->boxColorHex(), QStringLiteral("00BB00"));
}

TEST_F(SheetTest, AllZeroOrdersAreNumberedInStoredSequenceOnOpening)
{
    // With equal orders the stored sequence is all there is to go by. Opening the sheet writes 0,
    // 1 and 2 into the slides themselves.
    const auto show = store({{0, "111111"}, {0, "222222"}, {0, "333333"}});
    const auto stored = show->slides();
    SlideshowDetailView& sheet = open(show);
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i]->order(), qint64(i));
    EXPECT_EQ(listed(), stored);
    EXPECT_EQ(sheet.boxColor(), colorFromHex(QStringLiteral("111111")));
}

TEST_F(SheetTest, AnEmptySlideshowListsNothingAndShowsNoInspector)
{
    // With no slide to take a colour from, the box colour falls back to white, and neither an
    // inspector nor a canvas is made.
    SlideshowDetailView& sheet = open(store({}));
    EXPECT_TRUE(sheet.slideList()->rows().empty());
    EXPECT_FALSE(sheet.inspectorSlot()->isVisible());
    EXPECT_EQ(sheet.inspector(), nullptr);
    EXPECT_EQ(sheet.preview()->canvas(), nullptr);
    EXPECT_EQ(sheet.boxColor(), QColor(Qt::white));
    EXPECT_EQ(sheet.slideList()->header()->text(), QStringLiteral("Slides"));
}

TEST_F(SheetTest, ClickingASlideMovesTheSelectionAndTakesItsColour)
{
    const auto show = store({{0, "123456"}, {1, "FEDCBA"}});
    SlideshowDetailView& sheet = open(show);
    // The spy is attached after opening, so the one change it counts comes from the click.
    QSignalSpy colour(sheet.boxColorBinding(), &ColorBinding::changed);
    SlideListRow* second = sheet.slideList()->rows()[1];
    SlideListRow* first = sheet.slideList()->rows()[0];
    EXPECT_EQ(second->thumbnailRect().width(), SlideListRow::thumbnailWidth);
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_EQ(sheet.selectedSlideIndex(), 1);
    EXPECT_EQ(sheet.selectedSlide(), show->slides()[1]);
    EXPECT_EQ(sheet.boxColor(), colorFromHex(QStringLiteral("FEDCBA")));
    EXPECT_EQ(colour.count(), 1);
    // The outline, shadow and lift spring over rather than jump.
    EXPECT_LT(second->selection(), 0.5);
    // A spring nears its end value gradually, so the wait accepts values close to 1 and 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->selection() > 0.999 && first->selection() < 0.001; }, 5000));
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(sheet.inspectorSlot()->isVisible());
    // The inspector and the canvas follow, and the inspector shows that colour.
    EXPECT_EQ(sheet.inspector()->slide(), show->slides()[1]);
    EXPECT_EQ(sheet.inspector()->boxColor()->value(), colorFromHex(QStringLiteral("FEDCBA")));
    ASSERT_NE(sheet.preview()->canvas(), nullptr);
    EXPECT_EQ(sheet.preview()->canvas()->slide(), show->slides()[1]);
}

TEST_F(SheetTest, SheetShapeAndEveryWayOut)
{
    const auto show = store({{0, "FFFFFF"}});
    // Way 0 is the Done button, 1 the close button and 2 the Escape key. The same slideshow is
    // opened each time, so a later round starts from the position and scale the one before wrote.
    for (int way = 0; way < 3; ++way) {
        SlideshowDetailView& sheet = open(show);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Edit Slideshow"));
        EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
        EXPECT_GE(sheet.minimumWidth(), 1200);
        EXPECT_GE(sheet.minimumHeight(), 800);
        EXPECT_EQ(sheet.slideList()->minimumWidth(), 150);
        EXPECT_EQ(sheet.slideList()->maximumWidth(), 200);
        EXPECT_GE(sheet.canvasSlot()->minimumWidth(), 400);
        EXPECT_EQ(sheet.exportButton()->text(), QStringLiteral("Export"));
        EXPECT_EQ(sheet.closeButton()->accessibleName(), QStringLiteral("Close"));
        // The close button sits in the top-trailing corner.
        EXPECT_GT(sheet.closeButton()->geometry().center().x(), sheet.width() - 60);
        EXPECT_LT(sheet.closeButton()->geometry().center().y(), 60);
        // A moved and a pinched block still waiting for their write-back.
        SlideCanvasView* canvas = sheet.preview()->canvas();
        ASSERT_NE(canvas, nullptr);
        // The drag starts from the centre of the hit area, so the block must first have one that
        // is not empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->mainTextView()->hitArea().width() > 0; }, 5000));
        const QPointF from = canvas->mainTextView()->hitArea().center();
        testing::drag(canvas->mainTextView(), canvas->surface(), from, from + QPointF(25, 0));
        testing::pinch(canvas->mainTextView(), testing::boxCentreIn(*canvas->mainTextView()), 1.5);
        // The edits must still be held by the canvas here; had they been written already, the
        // checks after closing would prove nothing about the way out.
        ASSERT_TRUE(canvas->hasPendingCommit());
        const double movedX = canvas->localTextPos().x();
        const double scaled = canvas->localTextScale();
        const auto slide = show->slides().front();
        ASSERT_NE(movedX, slide->textX());
        ASSERT_NE(scaled, slide->textScale());

        QSignalSpy finished(&sheet, &QDialog::finished);
        if (way == 0)
            sheet.doneButton()->click();
        else if (way == 1)
            sheet.closeButton()->click();
        else
            QTest::keyClick(&sheet, Qt::Key_Escape);
        // Exactly one signal, so leaving the sheet does not finish it twice.
        EXPECT_EQ(finished.count(), 1) << way;
        EXPECT_FALSE(sheet.isVisible());
        // Written as the sheet went, not on some later turn.
        EXPECT_EQ(slide->textX(), movedX) << way;
        EXPECT_EQ(slide->textScale(), scaled) << way;
    }
}

TEST_F(SheetTest, ExportWritesTheSlidesInAscendingOrder)
{
    const auto show = store({{1, "FFFFFF"}, {0, "FFFFFF"}});
    // The slide made here just supplies a green picture for the slide that is stored first but has
    // order 1. If export went by stored sequence, Slide_1.png would come out green instead of red.
    show->slides()[0]->setImageFilename(makeSlide({1, kGreen})->imageFilename());
    SlideshowDetailView& sheet = open(show);
    sheet.exportButton()->click();
    auto* dialog = sheet.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Export"));
    const QString folder = path(QStringLiteral("exported"));
    dialog->selectFile(folder);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is protected
    // Checked without a wait, so the sheet's export must be complete when accept() returns.
    EXPECT_EQ(filesIn(folder), (QStringList{"Slide_1.png", "Slide_2.png"}));
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")), kRed);
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_2.png")), kGreen);
    EXPECT_EQ(m_opener.opened, (QStringList{folder}));
}

} // namespace
} // namespace fw

namespace fw {
namespace {

// Rows the inspector makes for a style come after it in the tab order, as on
// screen, and no scroll area is a stop that shows no focus.
TEST_F(SheetTest, TabFollowsTheSheetFromTheToolbarThroughTheListCanvasAndInspector)
{
    const auto show = store({{0, QStringLiteral("000000")}, {1, QStringLiteral("000000")}});
    SlideshowDetailView& sheet = open(show);
    // Without an active window focusWidget() can be null, and the loop would stop at its first
    // check.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QStringList stops;
    // The stop is noted before Tab is pressed, so the list begins with the widget that has focus
    // on opening. The last press moves on from the seventeenth stop, and where it leads is not
    // checked.
    for (int i = 0; i < 17; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        stops << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // slideListRow comes twice because there are two slides and each row is a stop of its own.
    EXPECT_EQ(stops, (QStringList{"doneButton", "exportButton", "closeButton", "slideListRow", "slideListRow",
                                  "mainTextBlock", "mainTextField", "subtitleField", "textStylePickerSegment0",
                                  "textStylePickerSegment1", "textStylePickerSegment2", "textStylePickerSegment3",
                                  "borderPickerSegment0", "borderPickerSegment1", "applyStyleToAllSlidesButton",
                                  "presetPicker", "savePresetButton"}));
}

} // namespace
} // namespace fw
