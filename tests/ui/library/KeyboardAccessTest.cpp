/*
 * Drives the library screens with key events and with the actions of accessible items, then reads
 * the outcome from the store, the models, the accessible states and, in one case, rendered pixels.
 * The helpers find an accessible child by its row, run an action on it, and look up or close the
 * context menu that this opens. The steps within a test depend on their order: removing an item
 * shifts the rows that later lines address. Closed menus have their pending deletion delivered at
 * once, because the next menu is looked up by the same object name.
 */
#include "ScreenFixture.h"

#include "ui/library/AddAssetTile.h"
#include "ui/library/AddAssetsSheet.h"
#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/library/CollectionDetailView.h"
#include "ui/library/CollectionListModel.h"
#include "ui/library/CollectionsView.h"
#include "core/model/ModelContext.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace fw::test {
namespace {

using ::testing::Contains;

// The keys that open a context menu, as a keyboard user presses them.
struct MenuKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const MenuKey menuKeys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};

// Rows and accessible child indexes are taken as equal, so row 1 is child 1. The result is null if
// the view has no accessible interface or no child there; callers check it before use.
QAccessibleInterface* accessibleItem(QWidget* view, int row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    return iface ? iface->child(row) : nullptr;
}

// Runs an accessible action of an item, as a screen reader would.
void doItemAction(QWidget* view, int row, const QString& action)
{
    QAccessibleInterface* item = accessibleItem(view, row);
    // A failed ASSERT returns from this helper only and the calling test runs on, so callers still
    // check what the action did.
    ASSERT_NE(item, nullptr);
    QAccessibleActionInterface* actions = item->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_THAT(actions->actionNames(), Contains(action));
    actions->doAction(action);
}

// The open context menu of that name, or null; closing it leaves none behind.
QMenu* openMenu(QWidget* owner, const QString& name)
{
    // findChild searches the whole subtree but returns a single match. A hidden menu of the same
    // name could therefore be returned in place of the open one, and the result would be null.
    QMenu* menu = owner->findChild<QMenu*>(name);
    return menu && menu->isVisible() ? menu : nullptr;
}
void closeMenu(QMenu* menu)
{
    menu->close();
    // close() alone may leave the deletion pending until the event loop runs. Delivering it here
    // destroys the old menu before the next lookup, so `menu` must not be used after this call.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// Each menu key pressed in `view` opens the menu `name` of `owner`.
void expectMenuKeysOpen(QWidget* view, QWidget* owner, const QString& name)
{
    for (const MenuKey& key : menuKeys) {
        QTest::keyClick(view, key.key, key.modifiers);
        QMenu* menu = openMenu(owner, name);
        ASSERT_NE(menu, nullptr) << QTest::toString(key.key);
        // The menu is closed without picking anything, so the data is unchanged and the next key
        // has to open a menu of its own.
        closeMenu(menu);
    }
}

// Picks the menu's only item with the keyboard.
void pickWithKeys(QMenu* menu)
{
    // Down highlights the first item and Return triggers it. With more than one item in the menu,
    // this would still pick the first.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class KeyboardAccessTest : public ScreenFixture {
protected:
    // Takes over the view, shows it and hands it back. Waiting for exposure and running the queued
    // events lets the layout settle before keys are sent. The wait uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    template <typename View>
    std::unique_ptr<View> show(std::unique_ptr<View> view)
    {
        view->resize(1100, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        return view;
    }
};

} // namespace

TEST_F(KeyboardAccessTest, AssetTileDeleteFromTheKeyboardAndOverAtSpi)
{
    addAsset(QStringLiteral("a.png"));
    addAsset(QStringLiteral("b.png"));
    addAsset(QStringLiteral("c.png"));
    auto view = show(std::make_unique<AssetLibraryView>(context()));
    AssetGridView* grid = view->grid();
    grid->setCurrentIndex(view->gridModel()->index(0));
    QTest::keyClick(grid, Qt::Key_Right); // to b.png
    expectMenuKeysOpen(grid, view.get(), QStringLiteral("assetContextMenu"));
    QTest::keyClick(grid, Qt::Key_Menu);
    pickWithKeys(openMenu(view.get(), QStringLiteral("assetContextMenu")));
    // Right moved from row 0 to row 1, so b.png is the one deleted. That leaves c.png on row 1,
    // which the accessible part below relies on.
    EXPECT_EQ(assetNames(context()), QStringList({QStringLiteral("a.png"), QStringLiteral("c.png")}));

    // Over AT-SPI: the tile is named, and "ShowMenu" offers "Delete".
    ASSERT_NE(accessibleItem(grid, 1), nullptr);
    EXPECT_EQ(accessibleItem(grid, 1)->text(QAccessible::Name), QStringLiteral("c.png"));
    doItemAction(grid, 1, QAccessibleActionInterface::showMenuAction());
    QMenu* menu = openMenu(view.get(), QStringLiteral("assetContextMenu"));
    ASSERT_NE(menu, nullptr);
    menu->actions().front()->trigger();
    // Triggering the action directly does not close the menu as a key press would, so it is closed
    // here. Otherwise the last check of this test could find it still open.
    closeMenu(menu);
    EXPECT_EQ(assetNames(context()), QStringList({QStringLiteral("a.png")}));

    // The add tile is no asset: the Menu key opens nothing on it.
    grid->setCurrentIndex(view->gridModel()->index(view->gridModel()->addTileRow()));
    QTest::keyClick(grid, Qt::Key_Menu);
    EXPECT_EQ(openMenu(view.get(), QStringLiteral("assetContextMenu")), nullptr);
}

TEST_F(KeyboardAccessTest, AddAssetsTileAnswersReturnAndItsAccessibleAction)
{
    auto view = show(std::make_unique<AssetLibraryView>(context()));
    int opened = 0;
    // Stands in for the file dialog: counts the request and answers at once with a default result,
    // so nothing waits for a user.
    view->setFilePicker([&opened](QWidget*, std::function<void(const ImportResult&)> done) {
        ++opened;
        done({});
    });
    AddAssetTile* tile = view->addTile();
    ASSERT_NE(tile, nullptr);
    QTest::keyClick(tile, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    // The keypad's Enter has a key code of its own, different from Return, so it is tested
    // separately.
    QTest::keyClick(tile, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, 2);
    // Reached with the arrow keys as the grid's last item, Return opens it too.
    AssetGridView* grid = view->grid();
    grid->setCurrentIndex(view->gridModel()->index(0));
    QTest::keyClick(grid, Qt::Key_End);
    ASSERT_EQ(grid->currentIndex().row(), view->gridModel()->addTileRow());
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened, 3);

    // The grid's last accessible child is the tile, whose "Press" opens the dialog.
    QAccessibleInterface* item = accessibleItem(view->grid(), view->gridModel()->addTileRow());
    ASSERT_NE(item, nullptr);
    // The accessible child must be the tile widget itself and not a plain grid cell, or its name
    // and press action would not be the tile's.
    EXPECT_EQ(item->object(), tile);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Add Assets"));
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect after doAction returns, so the test waits up to five seconds for
    // the count to go from 3 to 4.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 4; }, 5000));
}

TEST_F(KeyboardAccessTest, CollectionRowDeleteAndSelectFromTheKeyboardAndOverAtSpi)
{
    auto view = show(std::make_unique<CollectionsView>(context()));
    for (const char* name : {"One", "Two", "Three"}) {
        context().insert(Collection::create(QString::fromUtf8(name)));
        // Keeps the creations at least two milliseconds apart, so that times taken from a
        // millisecond clock differ. The rows are expected newest first.
        QTest::qWait(2);
    }
    QApplication::processEvents();
    QListView* list = view->list();
    ASSERT_EQ(view->listModel()->rowCount(), 3); // Three, Two, One
    list->setCurrentIndex(view->listModel()->index(0));
    QTest::keyClick(list, Qt::Key_Down); // Two
    // Moving the current row with a key is enough to select the collection; no Return is needed.
    ASSERT_EQ(view->selectedCollection()->name(), QStringLiteral("Two"));
    expectMenuKeysOpen(list, view.get(), QStringLiteral("collectionContextMenu"));
    QTest::keyClick(list, Qt::Key_Menu);
    pickWithKeys(openMenu(view.get(), QStringLiteral("collectionContextMenu")));
    ASSERT_EQ(view->listModel()->rowCount(), 2);
    EXPECT_EQ(view->listModel()->record(0)->name(), QStringLiteral("Three"));
    EXPECT_EQ(view->listModel()->record(1)->name(), QStringLiteral("One"));

    // Over AT-SPI: "Press" opens a collection, "ShowMenu" offers "Delete".
    doItemAction(list, 1, QAccessibleActionInterface::pressAction());
    ASSERT_NE(view->selectedCollection(), nullptr);
    EXPECT_EQ(view->selectedCollection()->name(), QStringLiteral("One"));
    EXPECT_TRUE(accessibleItem(list, 1)->state().selected);
    // The menu is requested for row 0, Three, while One is selected. One must survive, which shows
    // that the deletion follows the item acted on and not the selection.
    doItemAction(list, 0, QAccessibleActionInterface::showMenuAction());
    QMenu* menu = openMenu(view.get(), QStringLiteral("collectionContextMenu"));
    ASSERT_NE(menu, nullptr);
    menu->actions().front()->trigger();
    ASSERT_EQ(view->listModel()->rowCount(), 1);
    EXPECT_EQ(view->listModel()->record(0)->name(), QStringLiteral("One"));
}

TEST_F(KeyboardAccessTest, RemoveFromCollectionFromTheKeyboardAndOverAtSpi)
{
    auto trips = Collection::create(QStringLiteral("Trips"));
    context().insert(trips);
    auto first = addAsset(QStringLiteral("first.png"));
    auto second = addAsset(QStringLiteral("second.png"));
    trips->addAsset(first);
    trips->addAsset(second);
    auto view = show(std::make_unique<CollectionsView>(context()));
    view->setSelectedCollection(trips);
    // The cast gives null if the detail pane holds another kind of widget, so it is checked before
    // use.
    auto* detail = qobject_cast<CollectionDetailView*>(view->detail());
    ASSERT_NE(detail, nullptr);
    QApplication::processEvents();
    AssetGridView* grid = detail->grid();
    grid->setCurrentIndex(detail->gridModel()->index(1));
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    pickWithKeys(openMenu(detail, QStringLiteral("collectionAssetContextMenu")));
    // Only the asset on row 1 loses its collection. The other one is then on row 0, where the
    // accessible action below finds it.
    EXPECT_EQ(second->collection(), nullptr);
    EXPECT_EQ(first->collection(), trips);

    doItemAction(grid, 0, QAccessibleActionInterface::showMenuAction());
    QMenu* menu = openMenu(detail, QStringLiteral("collectionAssetContextMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Remove from Collection"));
    menu->actions().front()->trigger();
    EXPECT_EQ(first->collection(), nullptr);
}

// The sheet's tiles tick with Space and Return and with the accessible
// "Toggle"; their checked state is exposed and the focused tile is ringed.
TEST_F(KeyboardAccessTest, SheetTilesTickFromTheKeyboardAndOverAtSpi)
{
    auto trips = Collection::create(QStringLiteral("Trips"));
    context().insert(trips);
    importAsset(makeImage(QStringLiteral("one.png"), {40, 40}, Qt::red), context());
    importAsset(makeImage(QStringLiteral("two.png"), {40, 40}, Qt::red), context());
    // The tests below match grid rows to this list by position: row 0 is one.png and row 1 is
    // two.png.
    const auto assets = context().fetch<Asset>();
    auto view = show(std::make_unique<CollectionsView>(context()));
    view->setSelectedCollection(trips);
    auto* detail = qobject_cast<CollectionDetailView*>(view->detail());
    ASSERT_NE(detail, nullptr);
    detail->presentAddAssets();
    AddAssetsSheet* sheet = detail->addAssetsSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    AssetGridView* grid = sheet->grid();

    grid->setCurrentIndex(sheet->gridModel()->index(0));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(detail->isSelected(*assets[0]));
    // Return has to toggle the tile again, from ticked to unticked, and stop at the grid. If it
    // went on to the dialog, it could press the default button and close the sheet.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(detail->isSelected(*assets[0]));
    EXPECT_TRUE(sheet->isVisible()) << "Return reached the default button";
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(detail->isSelected(*assets[1]));
    EXPECT_FALSE(detail->isSelected(*assets[0]));
    EXPECT_TRUE(sheet->addButton()->isEnabled());

    QAccessibleInterface* tile = accessibleItem(grid, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("one.png"));
    EXPECT_TRUE(tile->state().checkable);
    EXPECT_FALSE(tile->state().checked);
    EXPECT_TRUE(accessibleItem(grid, 1)->state().checked);
    // Row 0 was unticked by Return above, so this toggle ticks it and both tiles are now ticked.
    doItemAction(grid, 0, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(detail->isSelected(*assets[0]));
    EXPECT_TRUE(accessibleItem(grid, 0)->state().checked);

    // The focus ring: drawn round the current tile while the grid has the focus.
    sheet->activateWindow();
    // A widget gets keyboard focus only in an active window, and activation can arrive late, hence
    // the wait.
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
    // Row 1 is expected to be still current, as toggling row 0 should not move it. If it did, both
    // rectangles would be the same and the last check would fail.
    const QRect current = grid->tileImageRect(grid->currentIndex());
    const QRect other = grid->tileImageRect(sheet->gridModel()->index(0));
    // A point two pixels outside the image's left edge, halfway down. For an image at (100, 50)
    // that is 40 high, this is the pixel (98, 70).
    const QPoint justLeft(-2, current.height() / 2);
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor highlight = grid->palette().color(QPalette::Highlight);
    const QColor ring = shot.pixelColor(current.topLeft() + justLeft);
    // This tile is ticked as well, so a difference in colour comes from the focus and not from the
    // tick.
    const QColor none = shot.pixelColor(other.topLeft() + justLeft);
    // Allows for blending at the ring's edge: red off by 12 and blue by 18 add up to 30 and pass,
    // while 40 and 30 add up to 70 and fail. Green is not compared.
    EXPECT_LT(std::abs(ring.blue() - highlight.blue()) + std::abs(ring.red() - highlight.red()), 60);
    EXPECT_NE(none, ring);
}

} // namespace fw::test
