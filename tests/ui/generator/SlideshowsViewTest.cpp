/*
 * Tests the whole slideshow page, where the settings panel, the strip of thumbnails and the live
 * preview all work from one SlideshowGenerator owned by the page. Most tests change the text, a
 * setting or the selection and then read the result from the other parts. Secrets go through a
 * CredentialStore over an in-memory backend that answers on a later event loop turn, so checks on
 * stored keys, animations and generation wait with waitUntil(). Later groups send real mouse and
 * key events to the canvas, check the names of all controls, and run AI generation against a local
 * HTTP server.
 */
#include "MemorySecretBackend.h"
#include "core/generation/SlideJSONTools.h"
#include "core/generation/SlideshowGenerator.h"
#include "core/model/Collection.h"
#include "ui/common/TextStylePicker.h"
#include "ui/editing/DraggableTextView.h"
#include "ui/editing/LiveSlideThumbnail.h"
#include "ui/generator/GeneratorView.h"
#include "ui/generator/LivePreviewView.h"
#include "ui/generator/SlideshowsView.h"
#include "ui/library/ScreenFixture.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// Turns the event loop until done() holds or the time is up, and returns the final state so that
// callers can assert on it. done() is called repeatedly, and once more after it has succeeded, so
// it must have no side effects.
bool waitUntil(const std::function<bool()>& done, int ms = 10'000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Builds slide JSON whose texts are numbered from 1, while rows and preview indexes count from 0:
// entriesJSON(3) holds M1/S1 to M3/S3, and M3 belongs to row 2. Both %1 marks in an entry are
// filled by the one arg() call.
QString entriesJSON(int count)
{
    QStringList slides;
    for (int i = 1; i <= count; ++i)
        slides << QStringLiteral("{\"main\": \"M%1\", \"subtitle\": \"S%1\"}").arg(i);
    return QStringLiteral("{\"slides\": [") + slides.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

class SlideshowsViewTest : public fw::test::ScreenFixture {
protected:
    // The backend keeps a reference to this map, so it has to outlive the store. It also survives
    // openPage(), which lets a test check what a new page reads back.
    QHash<QString, QString> secrets;
    std::unique_ptr<CredentialStore> store;
    std::unique_ptr<SlideshowsView> page;

    void SetUp() override
    {
        ScreenFixture::SetUp();
        store = std::make_unique<CredentialStore>(std::make_unique<fw::test::MemorySecretBackend>(secrets));
        openPage();
    }
    // The page goes first because it uses the store and the context. Objects it handed to
    // deleteLater() are then deleted explicitly, since processEvents() doesn't deliver deferred
    // deletes by itself, and they must be gone before the store and the context are.
    void TearDown() override
    {
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store.reset();
        ScreenFixture::TearDown();
    }
    // Also used in the middle of a test to leave the page and come back. The old page is destroyed
    // before the new one is built, so two never exist side by side, while the context and the
    // store carry over.
    void openPage()
    {
        page.reset();
        page = std::make_unique<SlideshowsView>(context(), nullptr, store.get());
        page->resize(1100, 760);
        page->show();
        // Lets the layout settle, since the strip can only build rows once it has a size.
        QCoreApplication::processEvents();
    }
    // The generator belongs to the current page. Don't keep this reference across openPage() or
    // page.reset(); call settings() again.
    SlideshowGenerator& settings() const { return page->generator(); }
    LivePreviewView* preview() const { return page->preview(); }
    SlideStripView* strip() const { return page->strip(); }
};

TEST_F(SlideshowsViewTest, TabsComeInOrderWithCreateFirst)
{
    ASSERT_EQ(page->tabs()->count(), 2);
    EXPECT_EQ(page->tabs()->tabText(0), QStringLiteral("Create"));
    EXPECT_EQ(page->tabs()->tabText(1), QStringLiteral("History"));
    EXPECT_EQ(page->tabs()->currentIndex(), 0);
    EXPECT_EQ(page->panel()->width(), SlideshowsView::panelWidth);
}

TEST_F(SlideshowsViewTest, DefaultTextShowsOneRowAndNoPager)
{
    EXPECT_EQ(strip()->count(), 1);
    // row() returns null for a row that isn't built, hence the assertion before it is
    // dereferenced.
    ASSERT_TRUE(strip()->row(0));
    EXPECT_EQ(strip()->row(0)->thumbnail()->content().text, QStringLiteral("Main Text"));
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("Main Text"));
    // "Subtext" comes from the default input. With an empty input the preview shows "Subtitle
    // Text" instead, so the two states can be told apart.
    EXPECT_EQ(preview()->subtitleBlock()->text(), QStringLiteral("Subtext"));
    EXPECT_TRUE(preview()->subtitleBlock()->isVisible());
    EXPECT_FALSE(preview()->pager()->isVisible());
    EXPECT_FALSE(preview()->generatingOverlay()->isVisible());
}

TEST_F(SlideshowsViewTest, PagerCountsEntriesAndStopsAtTheEnds)
{
    settings().setTextInput(entriesJSON(3));
    EXPECT_EQ(strip()->count(), 3);
    ASSERT_TRUE(preview()->pager()->isVisible());
    EXPECT_EQ(preview()->pagerLabel()->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(preview()->previousButton()->isEnabled());
    EXPECT_TRUE(preview()->nextButton()->isEnabled());

    // Two clicks take the index from 0 to 2. The label counts from 1, so the last of three entries
    // reads "3 / 3" and the next button is disabled.
    preview()->nextButton()->click();
    preview()->nextButton()->click();
    EXPECT_EQ(page->currentPreviewIndex(), 2);
    EXPECT_EQ(preview()->pagerLabel()->text(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(preview()->nextButton()->isEnabled());
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("M3"));
    preview()->previousButton()->setFocus();
    QTest::keyClick(preview()->previousButton(), Qt::Key_Space);
    EXPECT_EQ(page->currentPreviewIndex(), 1);
}

TEST_F(SlideshowsViewTest, StripRowsSelectByClickAndArrowKeysAndTheIndexIsClamped)
{
    settings().setTextInput(entriesJSON(3));
    ASSERT_TRUE(strip()->row(2));
    QTest::mouseClick(strip()->row(2), Qt::LeftButton);
    EXPECT_EQ(page->currentPreviewIndex(), 2);
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("M3"));

    strip()->row(2)->setFocus();
    QTest::keyClick(strip()->row(2), Qt::Key_Up);
    EXPECT_EQ(page->currentPreviewIndex(), 1);
    // Focus moves along with the selection, so further arrow keys have to be sent to the newly
    // focused row, as below.
    EXPECT_TRUE(strip()->row(1)->hasFocus());
    QTest::keyClick(strip()->row(1), Qt::Key_Up);
    QTest::keyClick(strip()->row(0), Qt::Key_Up); // already the first
    EXPECT_EQ(page->currentPreviewIndex(), 0);
    QTest::keyClick(strip()->row(0), Qt::Key_Down);
    QTest::keyClick(strip()->row(1), Qt::Key_Down);
    EXPECT_EQ(page->currentPreviewIndex(), 2);

    // The index was 2, but one entry leaves only index 0, so the page must pull the selection back
    // instead of pointing past the end.
    settings().setTextInput(entriesJSON(1));
    EXPECT_EQ(page->currentPreviewIndex(), 0);
    EXPECT_EQ(strip()->count(), 1);
    EXPECT_FALSE(preview()->pager()->isVisible());

    // No text means no entries and no rows, yet the preview still shows sample texts rather than
    // an empty canvas.
    settings().setTextInput(QString());
    EXPECT_EQ(strip()->count(), 0);
    EXPECT_EQ(strip()->builtRowCount(), 0);
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("Main Text"));
    EXPECT_EQ(preview()->subtitleBlock()->text(), QStringLiteral("Subtitle Text"));
}

TEST_F(SlideshowsViewTest, CurrentRowIsOutlinedAndLifted)
{
    settings().setTextInput(entriesJSON(2));
    EXPECT_DOUBLE_EQ(strip()->row(0)->emphasis(), 1.0);
    EXPECT_DOUBLE_EQ(strip()->row(1)->emphasis(), 0.0);
    page->selectPreviewSlide(1);
    // The emphasis is animated, so both rows are awaited: the new one must reach exactly 1 and the
    // old one exactly 0 before the heights are compared.
    ASSERT_TRUE(waitUntil([&] { return strip()->row(1)->emphasis() == 1.0 && strip()->row(0)->emphasis() == 0.0; }));
    // Lifted by 1.02: the thumbnail of the current row is 2 % larger.
    EXPECT_NEAR(strip()->row(1)->thumbnail()->height(), 122.4, 1.0);
    // 120 is the resting height; 120 × 1.02 gives the 122.4 above, where the tolerance allows for
    // whole-pixel widget sizes.
    EXPECT_EQ(strip()->row(0)->thumbnail()->height(), 120);
}

TEST_F(SlideshowsViewTest, LongTextsBuildOnlyTheRowsOnScreen)
{
    settings().setTextInput(entriesJSON(200));
    EXPECT_EQ(strip()->count(), 200);
    // Rows are built on demand. The exact number depends on the height of the view, so only an
    // upper bound well below 200 is checked.
    EXPECT_LT(strip()->builtRowCount(), 20);
    strip()->scrollArea()->verticalScrollBar()->setValue(strip()->scrollArea()->verticalScrollBar()->maximum());
    EXPECT_TRUE(strip()->row(199));
    // Rows that scroll out of view are given up again, so a row pointer must not be kept across
    // scrolling.
    EXPECT_FALSE(strip()->row(0));
    EXPECT_EQ(strip()->row(199)->thumbnail()->content().text, QStringLiteral("M200"));
}

TEST_F(SlideshowsViewTest, TypingOnThePreviewRewritesJSONAndLeavesPlainTextAlone)
{
    // Emits the block's signal directly to test how the page handles an edit; typing into the real
    // editor is covered by a later test.
    emit preview()->mainBlock()->textEdited(QStringLiteral("Typed"));
    const QString rewritten = settings().textInput();
    EXPECT_NE(rewritten, SlideshowGenerator::defaultTextInput());
    // Printing the text once more changes nothing, which shows that it was already in the indented
    // form.
    EXPECT_EQ(rewritten, prettyPrintedJSON(rewritten)); // indented JSON
    ASSERT_EQ(parseSlides(rewritten).size(), 1u);
    EXPECT_EQ(parseSlides(rewritten).front().main, QStringLiteral("Typed"));
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("Typed"));
    EXPECT_EQ(strip()->row(0)->thumbnail()->content().text, QStringLiteral("Typed"));

    emit preview()->subtitleBlock()->textEdited(QString());
    // An emptied subtitle stays in the JSON as an empty string instead of being removed, and the
    // preview hides its block.
    EXPECT_TRUE(settings().textInput().contains(QStringLiteral("\"subtitle\": \"\"")));
    EXPECT_FALSE(preview()->subtitleBlock()->isVisible());

    // Plain lines are no JSON to rewrite, so the edit is dropped: the input stays as it was and
    // the block returns to "first line".
    settings().setTextInput(QStringLiteral("first line\nsecond line"));
    emit preview()->mainBlock()->textEdited(QStringLiteral("first lineX"));
    EXPECT_EQ(settings().textInput(), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(preview()->mainBlock()->text(), QStringLiteral("first line"));
}

TEST_F(SlideshowsViewTest, DraggingAndPinchingSetTheTemplateForEveryRow)
{
    settings().setTextInput(entriesJSON(2));
    emit preview()->mainBlock()->positionEdited(QPointF(0.25, 0.3));
    // 4.5 is more than the panel's size slider can show. It must still arrive unclamped in the
    // settings, the preview and every thumbnail.
    emit preview()->subtitleBlock()->scaleEdited(4.5);
    // Positions are fractions of the canvas, which is why the same point suits both the large
    // preview and the small thumbnails.
    EXPECT_EQ(settings().templateTextPos(), QPointF(0.25, 0.3));
    EXPECT_DOUBLE_EQ(settings().templateSubtitleScale(), 4.5);
    EXPECT_EQ(preview()->mainBlock()->position(), QPointF(0.25, 0.3));
    EXPECT_DOUBLE_EQ(preview()->subtitleBlock()->scale(), 4.5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(strip()->row(i)->thumbnail()->content().textPos, QPointF(0.25, 0.3));
        EXPECT_DOUBLE_EQ(strip()->row(i)->thumbnail()->content().subtitleScale, 4.5);
    }
}

// On the page, choosing boxed sets white and choosing classic sets black, while modern and neon
// leave the colour alone. The order makes each "keeps" step meaningful: modern follows white and
// neon follows black, so neither could pass by setting one fixed colour.
TEST_F(SlideshowsViewTest, StyleRuleSetsTheBoxColour)
{
    TextStylePicker* picker = page->panel()->stylePicker();
    picker->segment(1)->click(); // boxed
    EXPECT_EQ(settings().boxColor(), QColor(Qt::white));
    picker->segment(2)->click(); // modern keeps it
    EXPECT_EQ(settings().boxColor(), QColor(Qt::white));
    picker->segment(0)->click(); // classic
    EXPECT_EQ(settings().boxColor(), QColor(Qt::black));
    picker->segment(3)->click(); // neon keeps it
    EXPECT_EQ(settings().boxColor(), QColor(Qt::black));
    EXPECT_EQ(preview()->mainBlock()->boxColor(), QColor(Qt::black));
    EXPECT_EQ(preview()->mainBlock()->style(), TextStyle::neon);
}

TEST_F(SlideshowsViewTest, ChangingTheSourceKeepsImagesStillInIt)
{
    auto kept = Collection::create(QStringLiteral("Kept"));
    auto empty = Collection::create(QStringLiteral("Empty"));
    context().insert(kept);
    context().insert(empty);
    std::vector<std::shared_ptr<Asset>> assets;
    // Four assets, two of them in the kept collection, serve twelve slides, so images have to
    // repeat.
    for (int i = 0; i < 4; ++i)
        assets.push_back(addAsset(QStringLiteral("a%1.png").arg(i)));
    assets[0]->setCollection(kept);
    assets[1]->setCollection(kept);
    settings().setTextInput(entriesJSON(12));
    page->regeneratePreviewMapping();
    // Copied, because the page's own mapping changes with the source and the old one is needed for
    // comparison.
    const PreviewAssetMapping before = page->previewAssetMapping();
    ASSERT_EQ(before.size(), 12u);

    settings().setSelectedCollection(kept);
    const PreviewAssetMapping after = page->previewAssetMapping();
    ASSERT_EQ(after.size(), 12u);
    for (const auto& [i, asset] : after) {
        EXPECT_EQ(asset->collection(), kept);
        // A slide whose image is still in the source must keep that very image. The others only
        // need some image from the new source, so nothing more is asked of them.
        if (before.at(i)->collection() == kept) {
            EXPECT_EQ(asset, before.at(i)) << i;
        }
    }
    EXPECT_EQ(preview()->asset(), after.at(0));

    settings().setSelectedCollection(empty);
    // A source without assets leaves the mapping empty rather than filled with null entries, and
    // the preview shows no image.
    EXPECT_TRUE(page->previewAssetMapping().empty());
    EXPECT_EQ(preview()->asset(), nullptr);

    // Deleting the chosen collection elsewhere brings all assets back.
    settings().setSelectedCollection(kept);
    context().remove(kept);
    // Removing the collection from the context must clear the selection by itself; null stands for
    // all assets, so all twelve slides have images again.
    EXPECT_EQ(settings().selectedCollection(), nullptr);
    EXPECT_EQ(page->previewAssetMapping().size(), 12u);
}

TEST_F(SlideshowsViewTest, LeavingAndReturningRestoresDefaultsWithTheStoredKey)
{
    // The store settles only after the event loop has turned. Typing waits until it no longer
    // reports being memory-only, because the test expects the key to reach the backend.
    ASSERT_TRUE(waitUntil([&] { return !store->isMemoryOnly(); }));
    page->panel()->aiToggle()->click();
    QTest::keyClicks(page->panel()->apiKeyField(), QStringLiteral("sk-page"));
    ASSERT_TRUE(waitUntil([&] { return secrets.value(QStringLiteral("openAiApiKey")) == QStringLiteral("sk-page"); }));
    settings().setTextInput(entriesJSON(3));
    page->selectPreviewSlide(2);
    settings().setSelectedStyle(TextStyle::boxed);

    // Replaces the page, but keeps the store: text, style, mode and selection return to their
    // defaults, and only the key is expected back.
    openPage();
    EXPECT_EQ(settings().textInput(), SlideshowGenerator::defaultTextInput());
    EXPECT_EQ(settings().selectedStyle(), TextStyle::classic);
    EXPECT_FALSE(settings().isAiMode());
    EXPECT_EQ(page->currentPreviewIndex(), 0);
    // The key is read asynchronously and arrives after the page is built, so it needs a wait where
    // the defaults above don't.
    ASSERT_TRUE(waitUntil([&] { return settings().openAiApiKey() == QStringLiteral("sk-page"); }));
    EXPECT_EQ(page->panel()->apiKeyField()->text(), QStringLiteral("sk-page"));

    // Emptying the field stores the empty key.
    page->panel()->aiToggle()->click();
    page->panel()->apiKeyField()->selectAll();
    QTest::keyClick(page->panel()->apiKeyField(), Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return secrets.value(QStringLiteral("openAiApiKey")).isEmpty(); }));
}

TEST_F(SlideshowsViewTest, GenerateMakesSlideshowsFromThePageAndTheStripFollowsNewAssets)
{
    addAsset(QStringLiteral("a.png"));
    page->panel()->bulkCountSlider()->setValue(2);
    QTest::mouseClick(page->panel()->generateButton(), Qt::LeftButton);
    // Generation finishes after the click has returned. The slider value of 2 gives two
    // slideshows, each with one slide because the default text holds one entry.
    ASSERT_TRUE(waitUntil([&] { return context().fetch<Slideshow>().size() == 2; }));
    EXPECT_EQ(context().fetch<Slideshow>().front()->slides().size(), 1u);
}

// The canvas loses 60 in each dimension before the ratio is fitted. 660 × 1660 leaves 600 × 1600,
// where the width limits 9:16; 1000 × 860 leaves 940 × 800, where the height limits 4:5 to 640 ×
// 800. A width of 50 leaves less than nothing and gives an empty size, not a negative one.
TEST(LivePreviewFitTest, CanvasFitsTheRatioInsideTheInset)
{
    EXPECT_EQ(LivePreviewView::canvasSize({660, 1660}, AspectRatio::tiktok), QSizeF(600, 600 * 16.0 / 9));
    EXPECT_EQ(LivePreviewView::canvasSize({1000, 860}, AspectRatio::instagram), QSizeF(640, 800));
    EXPECT_EQ(LivePreviewView::canvasSize({460, 860}, AspectRatio::square), QSizeF(400, 400));
    EXPECT_EQ(LivePreviewView::canvasSize({50, 860}, AspectRatio::square), QSizeF(0, 0));
}

} // namespace

#include "ui/editing/CaretTextView.h"
#include "ui/editing/EditingTestSupport.h"
#include "ui/editing/InPlaceTextEditor.h"

namespace {

TEST_F(SlideshowsViewTest, TypingAndDraggingOnThePreviewCanvasForReal)
{
    // Keyboard focus is only given inside an active window, so without this the wait for the text
    // view's focus would time out.
    ASSERT_TRUE(fw::testing::activate(*page));
    DraggableTextView* block = preview()->mainBlock();
    // No caret position is passed, and the "!" typed below is expected at the end of the text.
    block->beginEditing(std::nullopt);
    ASSERT_TRUE(block->editor());
    CaretTextView* text = block->editor()->textView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
    QTest::keyClicks(text, QStringLiteral("!"));
    ASSERT_EQ(parseSlides(settings().textInput()).size(), 1u);
    EXPECT_EQ(parseSlides(settings().textInput()).front().main, QStringLiteral("Main Text!"));
    EXPECT_EQ(strip()->row(0)->thumbnail()->content().text, QStringLiteral("Main Text!"));

    // A click on the canvas background ends editing, one turn later.
    fw::testing::sendMouse(preview()->canvas(), preview()->canvas(), QEvent::MouseButtonPress, QPointF(4, 4));
    // The released button is named, but it no longer counts among the buttons held down, hence
    // NoButton as the last argument.
    fw::testing::sendMouse(preview()->canvas(), preview()->canvas(), QEvent::MouseButtonRelease, QPointF(4, 4),
                           Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !block->isFocused(); }, 5000));

    // Dragging the block moves the template position of every new slide.
    const QSizeF canvas = block->containerSize();
    const QPointF centre = block->hitArea().center();
    // Dragging by a quarter of the canvas width moves the centred block from 0.5 to about 0.75;
    // the small tolerance absorbs pixel steps along the way.
    fw::testing::drag(block, preview()->canvas(), centre, centre + QPointF(canvas.width() / 4, 0));
    EXPECT_NEAR(settings().templateTextPos().x(), 0.75, 0.02);
    EXPECT_NEAR(strip()->row(0)->thumbnail()->content().textPos.x(), 0.75, 0.02);
}

} // namespace

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// Every control of the page, the AI fields and the library included, can be
// found by tests and read by screen readers.
TEST_F(SlideshowsViewTest, EveryControlHasAnObjectNameAndAnAccessibleName)
{
    // Switches on the AI fields, gives the pager and the strip several entries and opens the
    // library, so that the search below also meets the controls that exist or matter only in those
    // states.
    page->panel()->aiToggle()->click();
    settings().setTextInput(entriesJSON(3));
    page->panel()->openLibrary();
    ASSERT_TRUE(page->panel()->library());
    // The library is a child of the panel, so it is searched too.
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QPlainTextEdit*>(w))
            controls << w;
    int checked = 0;
    for (QWidget* control : controls) {
        if (qobject_cast<QScrollBar*>(control) || control->objectName().startsWith(QLatin1String("qt_")))
            continue; // the scroll areas' own parts
        // An editable combo box contains a line edit of its own; the name is required on the combo
        // box, which is checked separately.
        if (qobject_cast<QLineEdit*>(control) && qobject_cast<QComboBox*>(control->parentWidget()))
            continue;
        ++checked;
        EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
    // Keeps the loop from passing without having checked much, for instance if the search or the
    // filters above stopped matching the page's controls.
    EXPECT_GT(checked, 25);
}

} // namespace

#include "core/generation/TestHttpServer.h"
#include "support/StdoutCapture.h"

namespace {

// Adds a local HTTP server to the page fixture. As a member it lives until after TearDown(), so it
// is still there while the page is being destroyed.
class SlideshowsViewAiTest : public SlideshowsViewTest {
protected:
    fw::test::TestHttpServer server;

    // Sets up a run and starts it. The asset and the key must come before the click because the
    // generate button is disabled without them, and the base URL must point at the local server
    // before any request is sent. Tests set the server's answer first.
    void startAiRun()
    {
        addAsset(QStringLiteral("a.png"));
        settings().openAIService().setBaseURL(server.baseURL());
        page->panel()->aiToggle()->click();
        QTest::keyClicks(page->panel()->apiKeyField(), QStringLiteral("sk-run"));
        QTest::mouseClick(page->panel()->generateButton(), Qt::LeftButton);
    }
};

TEST_F(SlideshowsViewAiTest, AFailedRequestPrintsItsLineAndTheOverlayGoes)
{
    server.answer(401, QByteArrayLiteral("{\"error\": \"bad key\"}"), "Unauthorized");
    // Capturing starts before the run so that nothing printed early is missed.
    fw::test::StdoutCapture capture;
    startAiRun();
    // Seeing the overlay first proves that the run has begun; otherwise the wait for
    // isGenerating() to end could succeed before it had started.
    ASSERT_TRUE(waitUntil([&] { return preview()->generatingOverlay()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return !settings().isGenerating(); }));
    const QString printed = capture.take();
    EXPECT_FALSE(preview()->generatingOverlay()->isVisible());
    EXPECT_TRUE(printed.contains(QStringLiteral("AI Generation failed: apiError"))) << printed.toStdString();
    // The failure line must not give away the API key.
    EXPECT_FALSE(printed.contains(QStringLiteral("sk-run")));
    EXPECT_TRUE(context().fetch<Slideshow>().empty());
    EXPECT_TRUE(page->panel()->generateButton()->isEnabled()); // the page stays usable
}

TEST_F(SlideshowsViewAiTest, LeavingThePageMidRunLosesNothing)
{
    // Holds the reply back, so the page can be destroyed while the request is certainly still
    // pending.
    server.hold = true;
    // The slides are JSON inside a JSON string, hence the double escaping: the message content is
    // an array of two slideshows with one slide each, "A" and "B".
    server.answer(200, QByteArrayLiteral(
                           "{\"choices\": [{\"message\": {\"content\": \"[{\\\"slides\\\": [{\\\"main\\\": \\\"A\\\"}]}, "
                           "{\\\"slides\\\": [{\\\"main\\\": \\\"B\\\"}]}]\"}}]}"));
    startAiRun();
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    // The page's generator can't be reached through settings() from here on, so the result is
    // awaited in the context. The run has to finish and store both slideshows without the page.
    page.reset(); // the user went to another screen
    server.release();
    ASSERT_TRUE(waitUntil([&] { return context().fetch<Slideshow>().size() == 2; }));
    // The second slideshow holds "B", so the order of the reply is kept.
    EXPECT_EQ(context().fetch<Slideshow>()[1]->slides().front()->text(), QStringLiteral("B"));
}

} // namespace
