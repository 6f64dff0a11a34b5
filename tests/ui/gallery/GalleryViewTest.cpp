/*
 * Drives the gallery through its headers, cards, alerts, dialogs and keys, and compares what it
 * shows with what the store holds. Slideshows fall into sections by batch name, newest first, and
 * the view catches up with the store when the event loop runs, hence the settle() calls between an
 * action and its check. Closed dialogs, menus and editors are deleted later, so several tests
 * flush the deferred deletes before looking again. The last tests watch draw counts, keyboard
 * movement and how many cards are built, since cards far from the visible part do not exist.
 */
#include "GalleryFixture.h"

#include "core/model/Slide.h"
#include "ui/common/EmptyStateView.h"
#include "ui/editing/SlidePicture.h"
#include "ui/editing/SlideshowDetailView.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMenu>
#include <QMessageBox>

namespace fw {
namespace {

using namespace fw::test;

TEST_F(GalleryTest, EmptyStoreShowsOnlyTheEmptyState)
{
    // The view is built while the store is empty, so the add() further down also shows that the
    // empty state goes away in a view already open.
    gallery();
    settle();
    EXPECT_TRUE(gallery().emptyState()->isVisible());
    EXPECT_EQ(gallery().emptyState()->title(), QStringLiteral("No Slideshows"));
    EXPECT_EQ(gallery().emptyState()->description(), QStringLiteral("Generate some magic on the left!"));
    EXPECT_EQ(gallery().emptyState()->symbol(), QStringLiteral("photo.on.rectangle.angled"));
    EXPECT_EQ(gallery().builtCardCount(), 0);
    EXPECT_FALSE(gallery().exportingVeil()->isVisible());
    EXPECT_FALSE(gallery().showingDeleteBatchAlert());
    EXPECT_EQ(gallery().selectedSlideshow(), nullptr);

    add(std::nullopt, 1);
    settle();
    EXPECT_FALSE(gallery().emptyState()->isVisible());
}

TEST_F(GalleryTest, SectionsByBatchNameNewestFirst)
{
    // The ages are 50, 40, 30 and 20 minutes. A section stands where its newest slideshow puts it:
    // Other at 20, the batch at 30 because of its second run, and the slideshow without a batch at
    // 50, under "Uncategorized".
    const auto loose = add(std::nullopt, 50);
    const auto firstRun = add(QStringLiteral("Batch 1/2/26, 9:41"), 40);
    const auto secondRun = add(QStringLiteral("Batch 1/2/26, 9:41"), 30, 2);
    const auto other = add(QStringLiteral("Other"), 20, 0, AspectRatio::square);
    EXPECT_EQ(sectionNames(), (std::vector<QString>{"Other", "Batch 1/2/26, 9:41", "Uncategorized"}));

    const auto groups = gallery().groupedSlideshows();
    EXPECT_EQ(groups[1].value, (std::vector<std::shared_ptr<Slideshow>>{secondRun, firstRun}));

    // Headers and cards as drawn, sections top to bottom.
    BatchHeader* batch = gallery().headerFor(QStringLiteral("Batch 1/2/26, 9:41"));
    BatchHeader* top = gallery().headerFor(QStringLiteral("Other"));
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_LT(top->y(), batch->y());
    EXPECT_EQ(batch->countLabel()->text(), QStringLiteral("2 items"));
    // The count text has one form, so a single slideshow reads "1 items" too.
    EXPECT_EQ(top->countLabel()->text(), QStringLiteral("1 items"));
    EXPECT_EQ(top->nameLabel()->text(), QStringLiteral("Other"));
    EXPECT_EQ(batch->deleteButton()->accessibleName(), QStringLiteral("Delete"));
    EXPECT_TRUE(batch->deleteButton()->text().isEmpty());

    EXPECT_EQ(card(firstRun)->slideCountText(), QStringLiteral("1 Slides"));
    EXPECT_EQ(card(secondRun)->slideCountText(), QStringLiteral("2 Slides"));
    EXPECT_EQ(card(loose)->ratioText(), QStringLiteral("TikTok (9:16)"));
    SlideshowCard* empty = card(other);
    EXPECT_EQ(empty->slideCountText(), QStringLiteral("0 Slides"));
    EXPECT_EQ(empty->ratioText(), QStringLiteral("Square (1:1)"));
    EXPECT_TRUE(empty->showsPlaceholder());
    // The grey placeholder at the card's ratio: square above the footer.
    EXPECT_EQ(empty->baseGeometry().height() - SlideshowCard::footerHeight(), empty->baseGeometry().width());
    // Newest first within a section: the second run stands left of the first.
    EXPECT_LT(card(secondRun)->x(), card(firstRun)->x());

    // A newer slideshow in the oldest section brings it to the top.
    add(std::nullopt, 0);
    // The newest slideshow without a batch is now 0 minutes old, ahead of 20 and 30; the 50-minute
    // one beside it does not hold the section back.
    EXPECT_EQ(sectionNames(), (std::vector<QString>{"Uncategorized", "Other", "Batch 1/2/26, 9:41"}));
    EXPECT_LT(gallery().headerFor(QStringLiteral("Uncategorized"))->y(), top->y());
}

TEST_F(GalleryTest, ContextMenuDeletesOneSlideshowAndItsEmptySection)
{
    const auto keep = add(QStringLiteral("A"), 10);
    const auto gone = add(QStringLiteral("B"), 5, 3);
    // Taken before the deletion, so that the slides can still be asked afterwards whether they
    // went with their slideshow.
    const auto slides = gone->slides();
    SlideshowCard* target = card(gone);
    ASSERT_NE(target, nullptr);
    QMenu* menu = target->makeContextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Delete"));
    menu->actions().front()->trigger();
    EXPECT_TRUE(gone->isDeleted()); // at once, no confirmation
    for (const auto& slide : slides)
        EXPECT_TRUE(slide->isDeleted());
    EXPECT_EQ(sectionNames(), (std::vector<QString>{"A"}));
    EXPECT_EQ(gallery().headerFor(QStringLiteral("B")), nullptr);
    EXPECT_EQ(gallery().cardFor(gone.get()), nullptr);
    EXPECT_FALSE(keep->isDeleted());
}

TEST_F(GalleryTest, DeleteBatchAlertCancelsOrDeletesExactlyThatGroup)
{
    const QString pictures = m_tmp.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(pictures + QStringLiteral("/photo.png")));
    importAsset(pictures + QStringLiteral("/photo.png"), context());
    ASSERT_EQ(context().fetch<Asset>().size(), 1u);
    const auto asset = context().fetch<Asset>().front();

    const auto a = add(std::nullopt, 30);
    const auto b = add(std::nullopt, 20, 2);
    const auto other = add(QStringLiteral("Keep"), 10);
    // Ties the imported asset to a slide of the group, so the checks at the end show that an asset
    // outlives the slides using it.
    a->slides().front()->setAsset(asset);
    // The path is noted while the slide is alive. The file is expected to stay on disk after the
    // deletion, as is the asset's own.
    const QString imageFile = a->slides().front()->imageURL().value();
    settle();

    // Cancel comes first, because confirming removes the section and with it the header the loop
    // needs. In both rounds the deleted state of the two slideshows must equal confirm.
    for (bool confirm : {false, true}) {
        BatchHeader* header = gallery().headerFor(QStringLiteral("Uncategorized"));
        ASSERT_NE(header, nullptr);
        header->deleteButton()->click();
        ASSERT_TRUE(gallery().showingDeleteBatchAlert());
        QMessageBox* alert = gallery().deleteBatchAlert();
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Delete Batch?"));
        EXPECT_EQ(alert->informativeText(),
                  QStringLiteral("Are you sure you want to delete all 2 slideshows in 'Uncategorized'? This action "
                                 "cannot be undone."));
        auto* destroy = alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteBatchButton"));
        auto* cancel = alert->findChild<QPushButton*>(QStringLiteral("cancelDeleteBatchButton"));
        ASSERT_NE(destroy, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(destroy->text(), QStringLiteral("Delete Uncategorized"));
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        (confirm ? destroy : cancel)->click();
        settle();
        EXPECT_FALSE(gallery().showingDeleteBatchAlert());
        EXPECT_EQ(a->isDeleted(), confirm);
        EXPECT_EQ(b->isDeleted(), confirm);
    }
    EXPECT_EQ(sectionNames(), (std::vector<QString>{"Keep"}));
    EXPECT_FALSE(other->isDeleted());
    // What is left is the "Keep" slideshow with its one slide, and the asset.
    EXPECT_EQ(context().fetch<Slideshow>().size(), 1u);
    EXPECT_EQ(context().fetch<Slide>().size(), 1u);
    EXPECT_EQ(context().fetch<Asset>().size(), 1u);
    EXPECT_FALSE(asset->isDeleted());
    EXPECT_TRUE(QFile::exists(imageFile));
    EXPECT_TRUE(QFile::exists(asset->fileURL()));
}

TEST_F(GalleryTest, ExportBatchShowsTheVeilUntilTheExportEnds)
{
    const auto older = add(QStringLiteral("Trip"), 20);
    const auto newer = add(QStringLiteral("Trip"), 10, 2);
    add(QStringLiteral("Elsewhere"), 30);
    settle();

    // A file where the folder should go: the export cannot make its folders.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The first destination works. The second has a plain file where a parent folder is needed, so
    // the export fails and must still take the veil away.
    for (const QString& destination : {path(QStringLiteral("out")), path(QStringLiteral("blocker/out"))}) {
        gallery().headerFor(QStringLiteral("Trip"))->exportButton()->click();
        auto* dialog = gallery().findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Export_Trip"));
        dialog->selectFile(destination);
        StdoutCapture capture;
        static_cast<QDialog*>(dialog)->accept();
        // The export is still running when accept() returns and ends in a later turn of the event
        // loop, which is why the veil can be seen here and has to be waited for.
        EXPECT_TRUE(gallery().isExporting());
        EXPECT_TRUE(gallery().exportingVeil()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gallery().isExporting(); }, 30000));
        EXPECT_FALSE(gallery().exportingVeil()->isVisible());
        const QString printed = capture.take();
        // Removes the closed dialog now; otherwise findChild() in the next round could return the
        // old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both sides are booleans: the message must come for the blocked destination and must not
        // come for the good one.
        EXPECT_EQ(printed.startsWith(QStringLiteral("Export failed: ")), destination.endsWith(QStringLiteral("blocker/out")))
            << printed.toStdString();
    }
    // Newest first: the two-slide run is Slideshow_1.
    EXPECT_EQ(filesIn(path(QStringLiteral("out"))), (QStringList{"Trip"}));
    EXPECT_EQ(filesIn(path(QStringLiteral("out/Trip"))), (QStringList{"Slideshow_1", "Slideshow_2"}));
    EXPECT_EQ(filesIn(path(QStringLiteral("out/Trip/Slideshow_1"))), (QStringList{"Slide_1.png", "Slide_2.png"}));
    EXPECT_EQ(filesIn(path(QStringLiteral("out/Trip/Slideshow_2"))), (QStringList{"Slide_1.png"}));
    // One entry after two rounds: the failed export opens no folder.
    EXPECT_EQ(m_opener.opened, (QStringList{path(QStringLiteral("out"))}));
    Q_UNUSED(older);
    Q_UNUSED(newer);
}

TEST_F(GalleryTest, FollowsChangesMadeFromAnotherWindow)
{
    gallery();
    // Both views are built on the same context, so a change made through one reaches the other by
    // way of the store.
    GalleryView second(context());
    second.resize(800, 600);
    second.show();
    const auto show = add(QStringLiteral("Live"), 0);
    settle();
    EXPECT_EQ(sectionNames(), (std::vector<QString>{"Live"}));
    EXPECT_NE(gallery().cardFor(show.get()), nullptr);
    EXPECT_NE(second.cardFor(show.get()), nullptr);
    gallery().openSlideshow(show);
    ASSERT_NE(gallery().editor(), nullptr);
    // The second view deletes the slideshow while the first has its editor open, so the first must
    // let go of its selection by following the store.
    second.deleteSlideshow(show);
    settle();
    EXPECT_EQ(gallery().selectedSlideshow(), nullptr); // its editor closed with it
    EXPECT_TRUE(sectionNames().empty());
    EXPECT_EQ(gallery().cardFor(show.get()), nullptr);
    EXPECT_TRUE(gallery().emptyState()->isVisible());
}

TEST_F(GalleryTest, KeyboardOpensCardsGivesTheirMenuAndWalksTheSections)
{
    const auto newer = add(QStringLiteral("A"), 5);
    const auto older = add(QStringLiteral("B"), 10);
    SlideshowCard* first = card(newer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(first->accessibleName().isEmpty());

    // Return opens the editor sheet on that slideshow.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_NE(gallery().editor(), nullptr);
    EXPECT_EQ(gallery().selectedSlideshow(), newer);
    EXPECT_EQ(gallery().editor()->slideshow(), newer);
    gallery().editor()->closeEditor();
    settle();
    EXPECT_EQ(gallery().selectedSlideshow(), nullptr);
    // The selection is cleared as the editor closes, but the editor object goes by a deferred
    // delete. It is flushed explicitly, since settle() is not relied on to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gallery().editor(), nullptr);

    // A click opens it too, and so does the accessible press action.
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    ASSERT_NE(gallery().editor(), nullptr);
    gallery().editor()->closeEditor();
    settle();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(first);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    EXPECT_EQ(accessible->text(QAccessible::Name), first->accessibleName());
    // The path a screen reader takes: no mouse or key event is involved, yet the same editor must
    // open.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(gallery().editor(), nullptr);
    EXPECT_EQ(gallery().editor()->slideshow(), newer);
    gallery().editor()->closeEditor();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Shift+F10 and the Menu key give the Delete menu.
    for (auto [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QTest::keyClick(first, key, modifiers);
        QMenu* menu = first->findChild<QMenu*>(QStringLiteral("slideshowCardMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        menu->close();
        // The closed menu has to be gone before the next round, or the search by object name could
        // find it instead of the newly made one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Tab: section A's buttons, its card, then section B's buttons and card.
    gallery().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gallery()));
    BatchHeader* a = gallery().headerFor(QStringLiteral("A"));
    BatchHeader* b = gallery().headerFor(QStringLiteral("B"));
    a->exportButton()->setFocus(Qt::TabFocusReason);
    // Focus starts on A's export button, so the list begins with the delete button after it.
    // Calling card(older) also makes sure that the last card is built.
    const std::vector<QWidget*> expected{a->deleteButton(), first, b->exportButton(), b->deleteButton(), card(older)};
    for (QWidget* next : expected) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), b->deleteButton());
}

TEST_F(GalleryTest, TabbingInFromOutsideStartsAtTheTopStopOnScreen)
{
    add(QStringLiteral("A"), 5);
    add(QStringLiteral("B"), 10);
    QWidget window;
    auto* before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    // The gallery gets a window of its own here, with a line edit before it to tab in from. Both
    // are children of the window and are destroyed with it when the test body ends, before
    // TearDown() drops the context.
    auto* view = new GalleryView(context(), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(view, 1);
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    // A newer batch: its header is made last but shows first.
    add(QStringLiteral("C"), 0);
    settle();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // Ages of 0, 5 and 10 minutes put C on top. If Tab went by the order in which the headers were
    // made, focus would not land on C's button.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == view->headerFor(QStringLiteral("C"))->exportButton(); }, 5000));
}

TEST_F(GalleryTest, HoverLiftsTheCardWithTheSpring)
{
    const auto show = add(std::nullopt, 1);
    SlideshowCard* target = card(show);
    ASSERT_NE(target, nullptr);
    const QRect base = target->baseGeometry();
    // The enter event is sent by hand, so hovering does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(target->isHovering());
    // The spring overshoots; its last frame lands exactly on the target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->lift() == 1.0; }, 5000));
    // At full lift the card is 2 % wider: one of 200 pixels would come to 204. The centre stays
    // put, so the growth is shared by opposite sides.
    EXPECT_NEAR(target->width(), base.width() * 1.02, 2.0); // rounded outwards to whole pixels
    EXPECT_EQ(target->geometry().center(), base.center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
    EXPECT_FALSE(target->isHovering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->lift() == 0.0; }, 5000));
    // The resting geometry must come back exactly, so repeated hovering cannot make the card
    // creep.
    EXPECT_EQ(target->geometry(), base);
}

TEST_F(GalleryTest, ASlideChangeRedrawsOnlyTheCardsShowingIt)
{
    // Both slideshows share a section, so both cards are on screen together and a needless redraw
    // of the second would be counted.
    const auto edited = add(QStringLiteral("A"), 5);
    const auto still = add(QStringLiteral("A"), 6);
    SlideshowCard* editedCard = card(edited);
    SlideshowCard* stillCard = card(still);
    // Pictures are drawn off the main thread: wait until both are up to date.
    const auto drawn = [&] {
        return QTest::qWaitFor([&] {
            gallery().viewport()->repaint();
            return editedCard->thumbnail()->isCurrent() && stillCard->thumbnail()->isCurrent();
        }, 10000);
    };
    // The images have to be loaded before the counts are noted; one arriving later would cause
    // draws of its own and spoil the sums.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return editedCard->thumbnail()->loadedImage().phase() == LoadedImage::Phase::success &&
               stillCard->thumbnail()->loadedImage().phase() == LoadedImage::Phase::success;
    }, 10000));
    ASSERT_TRUE(drawn());
    const int editedDraws = editedCard->drawCount();
    const int stillDraws = stillCard->drawCount();
    const int thumbDraws = editedCard->thumbnail()->drawCount();

    // Repainting the whole gallery draws nothing anew.
    gallery().viewport()->repaint();
    EXPECT_EQ(editedCard->drawCount(), editedDraws);

    // An order change does not change the picture; a moved text does.
    edited->slides().front()->setOrder(7);
    gallery().viewport()->repaint();
    EXPECT_EQ(editedCard->drawCount(), editedDraws);
    edited->slides().front()->setTextX(0.2);
    ASSERT_TRUE(drawn());
    EXPECT_EQ(editedCard->drawCount(), editedDraws + 2); // at once with the old picture, again with the new
    // The card draws twice but the thumbnail makes one new picture, since the card's first redraw
    // still uses the old one.
    EXPECT_EQ(editedCard->thumbnail()->drawCount(), thumbDraws + 1);
    EXPECT_EQ(stillCard->drawCount(), stillDraws);
}

TEST_F(GalleryTest, ArrowKeysMoveBetweenCardsAcrossSections)
{
    // A: six cards (rows of four and two); B, older: sixteen, its last rows far below.
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("A"), i);
    for (int i = 0; i < 16; ++i)
        add(QStringLiteral("B"), 10 + i);
    settle();
    gallery().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gallery()));
    // The steps below assume four columns: A fills a[0] to a[3], then a[4] and a[5]; B fills four
    // rows, the last being b[12] to b[15].
    ASSERT_EQ(gallery().layoutNow().columns, 4);
    // A copy, so that a and b stay valid while the gallery scrolls. Ages rise with the loop
    // counter, so a[i] is the slideshow added in round i, and likewise for b.
    const std::vector<BatchGroup> groups = gallery().groupedSlideshows();
    const auto& a = groups[0].value;
    const auto& b = groups[1].value;
    ASSERT_EQ(groups[0].key, QStringLiteral("A"));
    // Needed for the End step, which has to build a card that does not exist yet before giving it
    // focus.
    ASSERT_EQ(gallery().cardFor(b.back().get()), nullptr);

    // Goes from slideshow to card and skips those without a built card. The result is null when no
    // card has focus.
    const auto focused = [&]() -> Slideshow* {
        for (const BatchGroup& group : groups)
            for (const auto& show : group.value)
                if (SlideshowCard* built = gallery().cardFor(show.get()); built && built->hasFocus())
                    return show.get();
        return nullptr;
    };
    card(a[0])->setFocus(Qt::TabFocusReason);
    // Down from a[3] finds no fourth card in A's second row and takes a[5], the last there. a[5]
    // is in the second column, so Down leads on to b[1]. Up from b[15] goes four back, to b[11].
    // Keys with nowhere to go leave the focus where it is.
    const std::vector<std::pair<Qt::Key, Slideshow*>> steps{
        {Qt::Key_Left, a[0].get()},  // nothing before the first card
        {Qt::Key_Right, a[1].get()}, {Qt::Key_Right, a[2].get()}, {Qt::Key_Right, a[3].get()},
        {Qt::Key_Down, a[5].get()},  // the short row's nearest column
        {Qt::Key_Right, b[0].get()}, // reading order runs on into the next section
        {Qt::Key_Left, a[5].get()},  {Qt::Key_Down, b[1].get()}, // down across the boundary, same column
        {Qt::Key_Up, a[5].get()},    {Qt::Key_Up, a[1].get()},   {Qt::Key_Up, a[1].get()},
        {Qt::Key_End, b.back().get()}, // a card not built until now
        {Qt::Key_Down, b.back().get()}, {Qt::Key_Right, b.back().get()},
        {Qt::Key_Up, b[11].get()},   {Qt::Key_Home, a[0].get()},
    };
    for (const auto& [key, expected] : steps) {
        // Asked afresh for each key, as scrolling can do away with a card that had focus before.
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, key);
        ASSERT_EQ(focused(), expected) << "after key " << key;
        // The focused card is on screen and draws its ring.
        const QRect onScreen = QApplication::focusWidget()->geometry();
        // The whole card must lie inside the viewport, so moving the focus also has to scroll far
        // enough.
        EXPECT_TRUE(gallery().viewport()->rect().contains(onScreen)) << "after key " << key;
    }
    // Return still opens the focused card.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(gallery().editor(), nullptr);
    EXPECT_EQ(gallery().editor()->slideshow(), a[0]);
    gallery().editor()->closeEditor();
    settle();
}

TEST_F(GalleryTest, OnlyCardsNearTheScreenAreBuilt)
{
    // Dividing by 7 makes batches of seven: 0 to 6 go to Batch 0, and 399 / 7 = 57 leaves the last
    // slideshow alone in Batch 57. Ages rise with i, so the sections stand in that order.
    for (int i = 0; i < 400; ++i)
        add(QStringLiteral("Batch %1").arg(i / 7), i, 1);
    settle();
    const int built = gallery().builtCardCount();
    EXPECT_GT(built, 0);
    // The exact number depends on the layout. 80 is a loose bound that still fails if all 400
    // cards were built.
    EXPECT_LT(built, 80);
    // Scrolled to the end, the first cards are given back and the last built.
    const auto& groups = gallery().groupedSlideshows();
    const auto last = groups.back().value.back();
    gallery().scrollToSlideshow(last.get());
    EXPECT_NE(gallery().cardFor(last.get()), nullptr);
    EXPECT_EQ(gallery().cardFor(groups.front().value.front().get()), nullptr);
    // Asked again after the long scroll: if cards left behind were kept, the count could grow with
    // the distance scrolled.
    EXPECT_LT(gallery().builtCardCount(), 80);
}

} // namespace
} // namespace fw
