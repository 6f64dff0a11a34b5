/*
 * Tests the collections screen: the list, the detail pane beside it, and the sheet that adds
 * assets to a collection. A fixture shows a CollectionsView, and its helpers create, select and
 * tick by mouse and keyboard. Selecting a row puts a CollectionDetailView in the pane, an
 * EmptyStateView takes its place when nothing is selected, and the sheet opens from the detail.
 * Ticks are kept by the detail view, so they can outlive a sheet, and changes to the context show
 * up in the list counts, the grids and the buttons. Rows are listed newest first, so tests that
 * address rows by number first make sure the creation times differ.
 */
#include "ScreenFixture.h"

#include "ui/library/AddAssetsSheet.h"
#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "ui/library/CollectionDetailView.h"
#include "ui/library/CollectionListModel.h"
#include "ui/library/CollectionsView.h"
#include "ui/common/EmptyStateView.h"
#include "ui/library/NewCollectionDialog.h"
#include "core/model/ModelContext.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace fw::test {
namespace {

// Owns the shown view and the steps the tests repeat. The helpers look up the detail, the dialog
// and the sheet afresh, because these widgets come and go with the selection and the state of the
// screen.
class CollectionsViewTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The context has to exist before the view that is built on it.
        ScreenFixture::SetUp();
        m_view = std::make_unique<CollectionsView>(context());
        m_view->resize(1100, 700);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        // The view is destroyed while the fixture's context is still set up.
        m_view.reset();
        ScreenFixture::TearDown();
    }

    // Collections are put straight into the context, past the dialog, so the view has to pick them
    // up by itself.
    std::shared_ptr<Collection> addCollection(const QString& name)
    {
        auto collection = Collection::create(name);
        context().insert(collection);
        return collection;
    }
    // Creates a collection through the button and the alert.
    void createThroughAlert(const QString& typed)
    {
        // The click returns while the dialog is still open, so the dialog can be filled in from
        // here.
        QTest::mouseClick(m_view->newCollectionButton(), Qt::LeftButton);
        NewCollectionDialog* dialog = m_view->newCollectionDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(m_view->isCreatingCollection());
        // Checked on each use, so a name left over from an earlier creation would be noticed.
        EXPECT_EQ(dialog->nameField()->text(), QString());
        EXPECT_EQ(dialog->nameField()->placeholderText(), QStringLiteral("Name"));
        // An empty string sends no keys, which covers pressing Create on an untouched field.
        QTest::keyClicks(dialog->nameField(), typed);
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(m_view->isCreatingCollection());
    }
    void clickRow(int row)
    {
        QListView* list = m_view->list();
        // The row has to exist and be in view, since the click goes to the centre of its rectangle
        // in the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(m_view->listModel()->index(row)).center());
    }
    // Null while the placeholder is shown, because the cast fails for an EmptyStateView. The
    // result should not be kept across a change of selection.
    CollectionDetailView* detail() const { return qobject_cast<CollectionDetailView*>(m_view->detail()); }
    int listedCount(int row) const
    {
        // Reads the count through the model's role, as the list itself would be given it.
        return m_view->listModel()->index(row).data(CollectionListModel::AssetCountRole).toInt();
    }
    AddAssetsSheet* openSheet()
    {
        // Needs a selected collection and at least one asset outside it; otherwise the button is
        // disabled and the click opens nothing.
        EXPECT_TRUE(detail()->addAssetsButton()->isEnabled());
        QTest::mouseClick(detail()->addAssetsButton(), Qt::LeftButton);
        AddAssetsSheet* sheet = detail()->addAssetsSheet();
        // Fatal assertions work only in functions that return void, so this one reports the
        // failure and hands back null. Callers assert on the result.
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(detail()->isAddingAssets());
        if (sheet)
            QApplication::processEvents();
        return sheet;
    }
    void clickSheetTile(AddAssetsSheet* sheet, const std::shared_ptr<Asset>& asset)
    {
        const int row = sheet->gridModel()->rowOf(asset.get());
        // A negative row means the sheet does not offer the asset, for instance because the
        // collection already has it.
        ASSERT_GE(row, 0);
        const QPoint centre = sheet->grid()->tileImageRect(sheet->gridModel()->index(row)).center();
        // One click toggles the tick, so calling this twice for the same asset restores the
        // earlier state.
        QTest::mouseClick(sheet->grid()->viewport(), Qt::LeftButton, {}, centre);
    }

    std::unique_ptr<CollectionsView> m_view;
};

TEST_F(CollectionsViewTest, StartsWithEmptyListAndPlaceholder)
{
    EXPECT_EQ(m_view->listModel()->rowCount(), 0);
    auto* placeholder = qobject_cast<EmptyStateView*>(m_view->detail());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), QStringLiteral("Select a Collection"));
    EXPECT_EQ(placeholder->symbol(), QStringLiteral("folder"));
    EXPECT_EQ(placeholder->description(), QString());
}

TEST_F(CollectionsViewTest, CreateKeepsTheNameExactlyAsTypedAndListsItFirst)
{
    // An older collection makes "listed first" a real check, not just the effect of a one-row
    // list.
    addCollection(QStringLiteral("Older"));
    // The empty name and the one with outer spaces would both come out differently if the name
    // were trimmed, rejected or replaced by a default.
    for (const QString& typed : {QString(), QStringLiteral("  Trips  ")}) {
        SCOPED_TRACE(typed.toStdString());
        QTest::qWait(2); // a later createdAt than the one before
        createThroughAlert(typed);
        ASSERT_GE(m_view->listModel()->rowCount(), 2);
        EXPECT_EQ(m_view->listModel()->record(0)->name(), typed);
        EXPECT_EQ(m_view->listModel()->index(0).data().toString(), typed);
        EXPECT_EQ(listedCount(0), 0);
        // The view's copy of the typed name is emptied after creation, ready for the next dialog.
        EXPECT_EQ(m_view->newCollectionName(), QString());
    }
    EXPECT_EQ(context().fetch<Collection>().size(), 3u);
    EXPECT_EQ(m_view->listModel()->record(2)->name(), QStringLiteral("Older"));
}

TEST_F(CollectionsViewTest, CancelEmptiesTheNameAndCreatesNothing)
{
    QTest::mouseClick(m_view->newCollectionButton(), Qt::LeftButton);
    NewCollectionDialog* dialog = m_view->newCollectionDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Draft"));
    // The view follows the field while it is being typed in, not only when a button is pressed.
    EXPECT_EQ(m_view->newCollectionName(), QStringLiteral("Draft"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->createButton()->text(), QStringLiteral("Create"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(m_view->isCreatingCollection());
    // Cancel has to clear the draft too, or it would turn up in the next dialog.
    EXPECT_EQ(m_view->newCollectionName(), QString());
    EXPECT_TRUE(context().fetch<Collection>().empty());
}

TEST_F(CollectionsViewTest, DeletingTheSelectedCollectionKeepsItsAssetsAndShowsThePlaceholder)
{
    // A row below the selected one: the list must not move its selection there.
    auto older = addCollection(QStringLiteral("Older"));
    // Gives Trips a later creation time, so it is row 0 and Older is row 1.
    QTest::qWait(2);
    auto trips = addCollection(QStringLiteral("Trips"));
    auto asset = addAsset(QStringLiteral("beach.png"));
    trips->addAsset(asset);
    clickRow(0);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->collection(), trips);
    EXPECT_EQ(detail()->titleLabel()->text(), QStringLiteral("Trips"));

    QTest::keyClick(m_view->list(), Qt::Key_Backspace); // not a delete key here
    EXPECT_FALSE(trips->isDeleted());
    QTest::keyClick(m_view->list(), Qt::Key_Delete); // the click gave the list the focus

    EXPECT_TRUE(trips->isDeleted());
    EXPECT_FALSE(older->isDeleted());
    ASSERT_EQ(m_view->listModel()->rowCount(), 1);
    EXPECT_EQ(m_view->selectedCollection(), nullptr);
    EXPECT_TRUE(m_view->list()->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(m_view->list()->currentIndex().isValid()); // no row left looking focused
    // With nothing selected, a second Delete must not fall through to Older, which has moved up to
    // row 0.
    QTest::keyClick(m_view->list(), Qt::Key_Delete);
    EXPECT_FALSE(older->isDeleted());
    auto* placeholder = qobject_cast<EmptyStateView*>(m_view->detail());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), QStringLiteral("Select a Collection"));
    // The asset outlives its collection and is simply in none afterwards.
    ASSERT_EQ(context().fetch<Asset>().size(), 1u);
    EXPECT_FALSE(asset->isDeleted());
    EXPECT_EQ(asset->collection(), nullptr);
}

TEST_F(CollectionsViewTest, ClickingBelowTheRowsSelectsNothingAndDeleteTakesNothing)
{
    auto trips = addCollection(QStringLiteral("Trips"));
    clickRow(0);
    ASSERT_EQ(m_view->selectedCollection(), trips);
    QListView* list = m_view->list();
    // With a single row at the top, a point 10 pixels above the bottom of the viewport is empty
    // space.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 10));

    EXPECT_EQ(m_view->selectedCollection(), nullptr);
    EXPECT_NE(qobject_cast<EmptyStateView*>(m_view->detail()), nullptr);
    EXPECT_FALSE(list->currentIndex().isValid());
    // The list still has the focus from the click, so the key does arrive; it finds no selection
    // to act on.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_FALSE(trips->isDeleted());
}

TEST_F(CollectionsViewTest, CollectionDeletedInAnotherWindowWhileItsSheetIsOpen)
{
    auto newer = addCollection(QStringLiteral("Newer"));
    auto trips = addCollection(QStringLiteral("Trips"));
    // Sets the order explicitly instead of waiting: Newer becomes row 0 and Trips row 1, although
    // Newer was created first.
    newer->setCreatedAt(trips->createdAt().addSecs(60));
    auto inside = addAsset(QStringLiteral("inside.png"));
    auto outside = addAsset(QStringLiteral("outside.png"));
    trips->addAsset(inside);
    clickRow(1);
    ASSERT_EQ(m_view->selectedCollection(), trips);
    AddAssetsSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Leaves an unfinished choice in the sheet, which must not be carried out when the collection
    // goes.
    clickSheetTile(sheet, outside);
    // Turns null when the sheet is destroyed, so its end can be checked without touching a
    // dangling pointer.
    const QPointer<AddAssetsSheet> watched(sheet);

    // A second view on the same context acts as the other window. It does not need to be shown, as
    // its method is called directly.
    CollectionsView otherWindow(context());
    // Positions refer to the view's own list, so the row is looked up in that view's model.
    otherWindow.deleteCollections({otherWindow.listModel()->rowOf(trips.get())});
    QApplication::processEvents();

    EXPECT_TRUE(trips->isDeleted());
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(m_view->selectedCollection(), nullptr);
    EXPECT_NE(qobject_cast<EmptyStateView*>(m_view->detail()), nullptr);
    // `inside` lost its collection through the deletion, while `outside` had only been ticked and
    // was not added.
    EXPECT_EQ(inside->collection(), nullptr);
    EXPECT_EQ(outside->collection(), nullptr);
    EXPECT_EQ(m_view->listModel()->rowCount(), 1);
    EXPECT_EQ(m_view->listModel()->record(0), newer);
}

TEST_F(CollectionsViewTest, ContextMenuDeletesTheRowUnderThePointerOnly)
{
    auto older = addCollection(QStringLiteral("Older"));
    QTest::qWait(2);
    auto newer = addCollection(QStringLiteral("Newer"));
    // The selection is on row 0 while the menu is opened on row 1, so deleting the selected row by
    // mistake would show.
    clickRow(0);
    ASSERT_EQ(m_view->selectedCollection(), newer);

    QListView* list = m_view->list();
    const QPoint point = list->visualRect(m_view->listModel()->index(1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(list->viewport(), &event);
    auto* menu = m_view->findChild<QMenu*>(QStringLiteral("collectionContextMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Delete"));
    // Triggers the action directly; the menu is closed separately because no click in it does so.
    menu->actions().front()->trigger();
    menu->close();

    EXPECT_TRUE(older->isDeleted());
    EXPECT_FALSE(newer->isDeleted());
    // Selection and detail stay with Newer, even though a row of the list has gone.
    EXPECT_EQ(m_view->selectedCollection(), newer);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->collection(), newer);
}

TEST_F(CollectionsViewTest, DeletingSeveralPositionsDeletesExactlyThoseRows)
{
    // Each deletion moves the rows below it up; the positions name the rows
    // as they were listed.
    std::vector<std::shared_ptr<Collection>> made;
    for (const char* name : {"A", "B", "C", "D"}) {
        made.push_back(addCollection(QString::fromLatin1(name)));
        // Spaces the creation times, so the listing is the exact reverse of the order of creation.
        QTest::qWait(2);
    }
    // Listed newest first: D, C, B, A.
    m_view->deleteCollections({2, 0});
    // If D were removed first and position 2 looked up only then, the list would be C, B, A and
    // the position would name A instead of B.
    EXPECT_TRUE(made[3]->isDeleted());  // D at 0
    EXPECT_TRUE(made[1]->isDeleted());  // B at 2
    EXPECT_FALSE(made[2]->isDeleted()); // C
    EXPECT_FALSE(made[0]->isDeleted()); // A
    ASSERT_EQ(m_view->listModel()->rowCount(), 2);
    EXPECT_EQ(m_view->listModel()->record(0), made[2]);
    EXPECT_EQ(m_view->listModel()->record(1), made[0]);
}

TEST_F(CollectionsViewTest, NewCollectionShowsNoAssetsAndAddAssetsFollowsWhatIsAvailable)
{
    auto trips = addCollection(QStringLiteral("Trips"));
    clickRow(0);
    ASSERT_NE(detail(), nullptr);
    EXPECT_TRUE(detail()->showsNoAssets());
    EXPECT_EQ(detail()->noAssetsView()->title(), QStringLiteral("No Assets"));
    EXPECT_EQ(detail()->noAssetsView()->description(), QStringLiteral("Add some assets to this collection"));
    // The button depends on assets being available outside the collection, not on a collection
    // being selected.
    EXPECT_FALSE(detail()->addAssetsButton()->isEnabled()); // no assets at all

    auto asset = addAsset(QStringLiteral("beach.png"));
    // No events are processed in between: the detail follows a change in the context right away.
    EXPECT_TRUE(detail()->addAssetsButton()->isEnabled());
    trips->addAsset(asset); // every asset already in this collection
    EXPECT_FALSE(detail()->addAssetsButton()->isEnabled());
    EXPECT_FALSE(detail()->showsNoAssets());
    ASSERT_EQ(detail()->gridModel()->rowCount(), 1);
    EXPECT_EQ(detail()->gridModel()->record(0), asset);
    // The list's count follows the same change as the detail grid.
    EXPECT_EQ(listedCount(0), 1);
}

TEST_F(CollectionsViewTest, TicksToggleAndAddMovesAssetsBetweenCollections)
{
    auto trips = addCollection(QStringLiteral("Trips"));
    // Makes Work the newer one, so it is row 0 and Trips row 1.
    QTest::qWait(2);
    auto work = addCollection(QStringLiteral("Work"));
    auto loose = addAsset(QStringLiteral("loose.png"));
    auto moved = addAsset(QStringLiteral("moved.png"));
    auto stays = addAsset(QStringLiteral("stays.png"));
    trips->addAsset(moved);
    trips->addAsset(stays);
    ASSERT_EQ(m_view->listModel()->record(1), trips);
    EXPECT_EQ(listedCount(1), 2);

    clickRow(0); // Work
    ASSERT_EQ(detail()->collection(), work);
    AddAssetsSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Add Assets to Work"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Assets in no collection and in other collections, in store order.
    ASSERT_EQ(sheet->gridModel()->rowCount(), 3);
    EXPECT_EQ(sheet->gridModel()->record(0), loose);
    EXPECT_EQ(sheet->gridModel()->record(1), moved);
    EXPECT_FALSE(sheet->addButton()->isEnabled());

    clickSheetTile(sheet, loose);
    clickSheetTile(sheet, loose); // twice: unticked
    // The ticks are read from the detail view, which holds them, and not from the sheet.
    EXPECT_TRUE(detail()->selectedAssetIDs().isEmpty());
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    clickSheetTile(sheet, moved);
    EXPECT_TRUE(detail()->isSelected(*moved));
    // The sheet's model reports the same tick through a role, row by row: `moved` at index 1 has
    // it, `loose` at index 0 does not.
    EXPECT_TRUE(sheet->gridModel()->index(1).data(AssetGridModel::TickedRole).toBool());
    EXPECT_FALSE(sheet->gridModel()->index(0).data(AssetGridModel::TickedRole).toBool());
    EXPECT_TRUE(sheet->addButton()->isEnabled());

    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(detail()->isAddingAssets());
    EXPECT_TRUE(detail()->selectedAssetIDs().isEmpty());
    // An asset is in at most one collection, so adding `moved` to Work takes it out of Trips,
    // whose count drops from 2 to 1.
    EXPECT_EQ(moved->collection(), work);
    EXPECT_EQ(loose->collection(), nullptr);
    // `stays` was offered but not ticked, so Add leaves it in Trips.
    EXPECT_EQ(stays->collection(), trips);
    EXPECT_EQ(listedCount(0), 1); // Work
    EXPECT_EQ(listedCount(1), 1); // Trips
    ASSERT_EQ(detail()->gridModel()->rowCount(), 1);
    EXPECT_EQ(detail()->gridModel()->record(0), moved);
}

// A long name is elided with "…" in the detail title and the sheet title; it
// never widens the screen, moves the split or squeezes the header buttons.
TEST_F(CollectionsViewTest, LongNameElidesAndNeverWidensTheLayout)
{
    // Without an asset the add button would stay disabled, and the sheet could not be opened
    // further down.
    addAsset(QStringLiteral("a.png"));
    addCollection(QStringLiteral("Short"));
    // Processes events twice, so that layout work raised by the first round is settled before
    // widths are read.
    const auto showRow = [this](int row) {
        clickRow(row);
        QApplication::processEvents();
        QApplication::processEvents();
    };

    QString name;
    // Builds 390 characters, from "Holiday0 " to "Holiday39 ", far more than the pane can show.
    // The trailing space belongs to the name and is compared below.
    for (int i = 0; i < 40; ++i)
        name += QStringLiteral("Holiday%1 ").arg(i);
    QTest::qWait(2);
    addCollection(name);
    showRow(1); // Short
    // Measured with the short name selected, as the baseline that the long one must not change.
    const int minimumShort = m_view->minimumSizeHint().width();
    const int listWidthShort = m_view->list()->width();
    showRow(0);
    ASSERT_EQ(detail()->collection()->name(), name);
    EXPECT_EQ(m_view->minimumSizeHint().width(), minimumShort);
    EXPECT_EQ(m_view->list()->width(), listWidthShort);
    for (QToolButton* button : {m_view->newCollectionButton(), detail()->addAssetsButton()})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();

    QLabel* title = detail()->titleLabel();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    // Measures the elided text itself, so an ellipsis on a text that is still too wide would fail.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    // The full name remains available to assistive technology although the visible text is cut.
    EXPECT_EQ(title->accessibleName(), name);
    EXPECT_LE(title->geometry().right(), detail()->addAssetsButton()->geometry().left());

    // Wider: more of the name shows.
    const QString narrow = title->text();
    // Elision has to be worked out again when the width changes, and not just when the name is
    // set.
    m_view->resize(1600, 700);
    QApplication::processEvents();
    EXPECT_GT(title->text().size(), narrow.size());

    AddAssetsSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(sheet->titleLabel()->accessibleName(), QStringLiteral("Add Assets to ") + name);
    EXPECT_LT(sheet->minimumSizeHint().width(), 640);
    // The sheet keeps its width of 640; the long title neither widens it nor raises its minimum to
    // that width.
    EXPECT_EQ(sheet->width(), 640);
}

TEST_F(CollectionsViewTest, TickedSheetTileIsFadedAndMarked)
{
    addCollection(QStringLiteral("Trips"));
    // Two images of the same red, so a difference between the tiles comes from the tick alone.
    importAsset(makeImage(QStringLiteral("ticked.png"), {40, 40}, Qt::red), context());
    importAsset(makeImage(QStringLiteral("plain.png"), {40, 40}, Qt::red), context());
    clickRow(0);
    AddAssetsSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    const auto assets = context().fetch<Asset>();
    clickSheetTile(sheet, assets[0]);
    AssetGridView* grid = sheet->grid();
    sheet->cancelButton()->setFocus(); // no focus ring round the clicked tile
    const QRect tickedRect = grid->tileImageRect(sheet->gridModel()->index(0));
    const QRect plainRect = grid->tileImageRect(sheet->gridModel()->index(1));
    // The sheet uses tiles of 100, where the library grid uses 150.
    EXPECT_EQ(tickedRect.size(), QSize(100, 100));
    const auto pixel = [&](QPoint p) { return grid->viewport()->grab().toImage().pixelColor(p); };
    // Images appear some time after the sheet opens. Polling the unticked tile gives a
    // full-strength red to compare with.
    QTRY_COMPARE(pixel(plainRect.center()), QColor(Qt::red));

    // The image at 0.6 over the background; the blue check mark at full
    // strength in the bottom-trailing corner, 4 points in.
    const QColor background = pixel(QPoint(tickedRect.right() + 5, tickedRect.center().y()));
    const QColor faded = pixel(tickedRect.center());
    // Over a background of 240, for example, red becomes 240 + 15 * 0.6 = 249, and green and blue,
    // which pure red lacks, become 240 * 0.4 = 96.
    EXPECT_NEAR(faded.red(), background.red() + (255 - background.red()) * 0.6, 3);
    EXPECT_NEAR(faded.green(), background.green() * 0.4, 3);
    EXPECT_NEAR(faded.blue(), background.blue() * 0.4, 3);
    const QColor mark = pixel(tickedRect.bottomRight() - QPoint(14, 19)); // the disc's upper middle
    // High blue with low red can come neither from the faded image nor from a light background, so
    // the mark is really there.
    EXPECT_GT(mark.blue(), 200);
    EXPECT_LT(mark.red(), 60);
    // One pixel in from the corner both tiles look alike, so neither the mark nor the fading
    // reaches that far.
    EXPECT_EQ(pixel(tickedRect.bottomRight() - QPoint(1, 1)), pixel(plainRect.bottomRight() - QPoint(1, 1)));
}

TEST_F(CollectionsViewTest, CancelDiscardsTicksAndRemoveOffersTheAssetAgain)
{
    auto trips = addCollection(QStringLiteral("Trips"));
    auto inside = addAsset(QStringLiteral("inside.png"));
    auto outside = addAsset(QStringLiteral("outside.png"));
    trips->addAsset(inside);
    clickRow(0);

    AddAssetsSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Only `outside` is offered, since `inside` already belongs to the collection.
    ASSERT_EQ(sheet->gridModel()->rowCount(), 1);
    clickSheetTile(sheet, outside);
    EXPECT_TRUE(sheet->addButton()->isEnabled());
    // Dismissed without Cancel (Escape): the ticks stay for next time.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(detail()->isAddingAssets());
    // The tick survives because it is stored in the detail view and not in the closed sheet.
    EXPECT_TRUE(detail()->isSelected(*outside));
    // The earlier pointer is replaced here, as the sheet it named has been dismissed.
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->gridModel()->index(0).data(AssetGridModel::TickedRole).toBool());
    EXPECT_TRUE(sheet->addButton()->isEnabled());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(detail()->isAddingAssets());
    // Cancel, unlike Escape, empties the selection, and the ticked asset is not added.
    EXPECT_TRUE(detail()->selectedAssetIDs().isEmpty());
    EXPECT_EQ(outside->collection(), nullptr);

    // "Remove from Collection" hangs on the whole tile, caption included.
    AssetGridView* grid = detail()->grid();
    const QRect image = grid->tileImageRect(detail()->gridModel()->index(0));
    // A point below the image, where the library's own menu does not open.
    const QPoint caption(image.left() + 4, image.bottom() + 14);
    QContextMenuEvent event(QContextMenuEvent::Mouse, caption, grid->viewport()->mapToGlobal(caption));
    QApplication::sendEvent(grid->viewport(), &event);
    auto* menu = detail()->findChild<QMenu*>(QStringLiteral("collectionAssetContextMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Remove from Collection"));
    menu->actions().front()->trigger();
    menu->close();

    EXPECT_FALSE(inside->isDeleted());
    // Removing just clears the asset's collection; the asset itself stays in the context.
    EXPECT_EQ(inside->collection(), nullptr);
    EXPECT_TRUE(detail()->showsNoAssets());
    EXPECT_EQ(listedCount(0), 0);
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->gridModel()->rowCount(), 2);
    // The sheet is filled anew on opening, so the removed asset is on offer again beside
    // `outside`.
    EXPECT_GE(sheet->gridModel()->rowOf(inside.get()), 0);
}

TEST_F(CollectionsViewTest, StaleRemoveMenuLeavesAnAssetMovedByAnotherWindowAlone)
{
    auto trips = addCollection(QStringLiteral("Trips"));
    auto work = addCollection(QStringLiteral("Work"));
    auto asset = addAsset(QStringLiteral("beach.png"));
    trips->addAsset(asset);
    // Selects by object and not by row: the two collections may have the same creation time, which
    // leaves their order open.
    m_view->setSelectedCollection(trips);
    ASSERT_NE(detail(), nullptr);
    AssetGridView* grid = detail()->grid();
    const QPoint point = grid->tileImageRect(detail()->gridModel()->index(0)).center();
    // Builds the menu without opening it, so the test can change the context while the menu
    // exists. The caller owns the menu and deletes it below.
    QMenu* menu = detail()->contextMenuAt(point);
    ASSERT_NE(menu, nullptr);

    asset->setCollection(work); // moved in another window while the menu is open
    // The grid has already dropped the asset, while the menu's action still refers to it.
    EXPECT_TRUE(detail()->showsNoAssets());
    menu->actions().front()->trigger();
    delete menu;

    // The action has to find that the asset is no longer in Trips. Clearing its collection
    // regardless would leave null here and undo the move.
    EXPECT_EQ(asset->collection(), work);
}

} // namespace
} // namespace fw::test
