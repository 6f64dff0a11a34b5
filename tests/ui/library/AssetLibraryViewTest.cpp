/*
 * Drives an AssetLibraryView through real mouse, context-menu and dialog input, then checks the
 * model context, the grid and the printed output. The fixture shows a new view for each test on
 * the context of ScreenFixture, and tests either swap in a fake file picker or use the system one.
 * A click on the add tile runs the picker, whose callback imports the files into the context, and
 * the grid model follows with the add tile as its last row. Deletion goes the other way: it takes
 * the asset, and the slideshows that depend on it, out of the context. The later tests measure
 * column layout, lazy image loading and painted pixels.
 */
#include "ScreenFixture.h"
#include "support/StdoutCapture.h"

#include "ui/library/AddAssetTile.h"
#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/common/TileImageCache.h"
#include "core/app/Updater.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Owns the view under test and the helpers that operate it. The helpers send events to the widgets
// instead of calling the import code, so hit areas and the presented state are exercised too.
class AssetLibraryViewTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the view is built on context().
        ScreenFixture::SetUp();
        m_view = std::make_unique<AssetLibraryView>(context());
        m_view->resize(1000, 700);
        m_view->show();
        // A fatal failure here makes GoogleTest skip the test body, so no test clicks or grabs
        // pixels in a window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        // The view goes before the base is torn down, since it was built on the fixture's context.
        m_view.reset();
        ScreenFixture::TearDown();
    }

    // The file dialog hands back `result` when the add tile is clicked.
    void pickOnClick(const ImportResult& result)
    {
        // The result is captured by value because the picker is called long after this helper has
        // returned. It answers at once through `done`, so the import is finished when the click
        // returns.
        m_view->setFilePicker([this, result](QWidget*, std::function<void(const ImportResult&)> done) {
            ++m_pickerOpened;
            // The view has to count as presenting before the picker is called, not only after it
            // answers.
            EXPECT_TRUE(m_view->isImporterPresented());
            done(result);
        });
    }
    void clickAddTile()
    {
        // Lets pending layout work place the tile before its geometry is read.
        QApplication::processEvents();
        AddAssetTile* tile = m_view->addTile();
        // A fatal assertion in a helper leaves just the helper. The test itself goes on, and its
        // own expectations then fail as well.
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->squareRect().center());
    }
    // Sends the event straight to the viewport and finds the menu by object name, so null means
    // that no such menu exists. A menu left from an earlier call would be found too, which is why
    // points that must give none are tried first.
    QMenu* openContextMenu(const QPoint& viewportPoint)
    {
        QWidget* viewport = m_view->grid()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPoint, viewport->mapToGlobal(viewportPoint));
        QApplication::sendEvent(viewport, &event);
        return m_view->findChild<QMenu*>(QStringLiteral("assetContextMenu"));
    }
    QPoint imageCentre(int row) const
    {
        return m_view->grid()->tileImageRect(m_view->gridModel()->index(row)).center();
    }
    // The two vectors run in parallel, so `ownCopy` needs an entry for each asset. With {other,
    // gone} and {true, false}, the second slide has no image file of its own and depends on
    // `gone`.
    std::shared_ptr<Slideshow> addSlideshow(const std::vector<std::shared_ptr<Asset>>& assets,
                                            const std::vector<bool>& ownCopy)
    {
        std::vector<std::shared_ptr<Slide>> slides;
        for (std::size_t i = 0; i < assets.size(); ++i) {
            auto slide = Slide::create(assets[i], QStringLiteral("Text %1").arg(i), {}, TextStyle::classic, qint64(i));
            if (!ownCopy[i])
                slide->setImageFilename(std::nullopt); // as when the copy failed
            slides.push_back(slide);
        }
        auto slideshow = Slideshow::create(std::move(slides), AspectRatio::tiktok);
        // Only the slideshow is inserted; its slides reach the context through it, as the Slide
        // count in a later test shows.
        context().insert(slideshow);
        return slideshow;
    }

    std::unique_ptr<AssetLibraryView> m_view;
    // Raised by the fake pickers alone; the system picker leaves it at 0.
    int m_pickerOpened = 0;
};

TEST_F(AssetLibraryViewTest, EmptyLibraryShowsTitleAndAddTileOnly)
{
    EXPECT_EQ(m_view->findChild<QLabel*>(QStringLiteral("assetsTitle"))->text(), QStringLiteral("Assets"));
    // The add tile takes up a row itself, so an empty library has one row, at index 0.
    EXPECT_EQ(m_view->gridModel()->rowCount(), 1);
    EXPECT_EQ(m_view->gridModel()->addTileRow(), 0);
    EXPECT_EQ(m_view->addTile()->objectName(), QStringLiteral("addAssetTile"));
    EXPECT_FALSE(m_view->addTile()->accessibleName().isEmpty());
}

TEST_F(AssetLibraryViewTest, ImportsPickedFilesInOrderAndSameFileTwice)
{
    const QString a = makeImage(QStringLiteral("a.png"));
    const QString b = makeImage(QStringLiteral("b.jpg"));
    const QString c = makeImage(QStringLiteral("c.bmp"));
    // The order is deliberately not alphabetical, and a.png comes twice, so sorting or merging
    // duplicates would show.
    pickOnClick({{b, a, c, a}, std::nullopt});
    clickAddTile();

    EXPECT_EQ(m_pickerOpened, 1);
    EXPECT_FALSE(m_view->isImporterPresented());
    EXPECT_THAT(assetNames(context()), ElementsAre("b.jpg", "a.png", "c.bmp", "a.png"));
    const auto assets = context().fetch<Asset>();
    // Positions 1 and 3 both came from a.png. They share a name but need separate stored files.
    EXPECT_NE(assets[1]->filename(), assets[3]->filename());
    for (const auto& asset : assets)
        EXPECT_TRUE(QFileInfo::exists(asset->fileURL())) << asset->fileURL().toStdString();

    // The grid follows in store order, the add tile last.
    AssetGridModel* model = m_view->gridModel();
    ASSERT_EQ(model->rowCount(), 5);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model->record(row), assets[std::size_t(row)]);
    EXPECT_EQ(model->addTileRow(), 4);
    // The add tile is a live widget set on the last index, so it has to move along as assets are
    // added.
    EXPECT_EQ(m_view->grid()->indexWidget(model->index(4)), m_view->addTile());
}

TEST_F(AssetLibraryViewTest, FailingFileIsReportedAndTheOthersStillImport)
{
    const QString a = makeImage(QStringLiteral("a.png"));
    const QString c = makeImage(QStringLiteral("c.png"));
    // The missing file stands between two good ones: c.png arrives only if the import carries on
    // after the failure.
    pickOnClick({{a, missingFile(QStringLiteral("gone.png")), c}, std::nullopt});
    // Capture starts before the click because the import prints while the click is being handled.
    StdoutCapture out;
    clickAddTile();
    const QString printed = out.take();

    EXPECT_THAT(assetNames(context()), ElementsAre("a.png", "c.png"));
    // One match that is also at the start means one report for the one bad file, with nothing
    // printed ahead of it.
    EXPECT_EQ(printed.count(QStringLiteral("Failed to copy asset: ")), 1) << printed.toStdString();
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Failed to copy asset: ")));
}

TEST_F(AssetLibraryViewTest, DialogFailurePrintsAndImportsNothing)
{
    // The result carries both a usable file and an error. The error wins, and the file is not
    // imported.
    pickOnClick({{makeImage(QStringLiteral("a.png"))}, QStringLiteral("The folder is not readable.")});
    StdoutCapture out;
    clickAddTile();
    const QString printed = out.take();

    // The whole output is compared, so an additional copy message would fail here as well.
    EXPECT_EQ(printed, QStringLiteral("Error importing files: The folder is not readable.\n"));
    EXPECT_TRUE(context().fetch<Asset>().empty());
    EXPECT_FALSE(m_view->isImporterPresented());
}

TEST_F(AssetLibraryViewTest, AddTileOpensOneDialogAtATime)
{
    // Holding on to the callback keeps the import unanswered, which is how the dialog stays open
    // between clicks.
    std::function<void(const ImportResult&)> pending;
    m_view->setFilePicker([&](QWidget*, std::function<void(const ImportResult&)> done) {
        ++m_pickerOpened;
        pending = std::move(done);
    });
    clickAddTile();
    clickAddTile();
    EXPECT_EQ(m_pickerOpened, 1);
    EXPECT_TRUE(m_view->isImporterPresented());
    // An empty result without an error ends the presentation just as a successful pick does.
    pending(ImportResult{}); // cancelled: nothing picked
    EXPECT_FALSE(m_view->isImporterPresented());
    EXPECT_TRUE(context().fetch<Asset>().empty());
    // A further click must open the picker again, taking the count from 1 to 2; a presented flag
    // left set would block it.
    clickAddTile();
    EXPECT_EQ(m_pickerOpened, 2);
}

TEST_F(AssetLibraryViewTest, SystemDialogPicksSeveralImageFilesWindowModal)
{
    const QString a = makeImage(QStringLiteral("a.png"));
    const QString b = makeImage(QStringLiteral("b.png"));
    m_view->setFilePicker(AssetLibraryView::systemFilePicker());
    // Presents the importer directly, without going through the add tile, so that the real dialog
    // can be inspected.
    m_view->presentImporter();
    auto* dialog = m_view->findChild<QFileDialog*>(QStringLiteral("assetImporter"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_THAT(dialog->nameFilters().join(u' ').toStdString(), HasSubstr("*.png"));
    EXPECT_THAT(dialog->nameFilters().join(u' ').toStdString(), HasSubstr("*.jpg"));

    // The uppercase pattern is listed in its own right, so files from cameras match even where a
    // dialog compares case.
    EXPECT_THAT(dialog->nameFilters().join(u' ').toStdString(), HasSubstr("*.JPG"));

    // The names selected next are bare, so the dialog must already be in the folder that holds
    // both files.
    dialog->setDirectory(QFileInfo(a).absolutePath());
    // Several names go into one string, each in quotes, which is the form the dialog's file name
    // field uses for multiple selection.
    dialog->selectFile(QStringLiteral("\"a.png\" \"b.png\""));
    // QFileDialog declares accept() protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QApplication::processEvents();
    EXPECT_THAT(assetNames(context()), ElementsAre("a.png", "b.png"));
    EXPECT_FALSE(m_view->isImporterPresented());
}

// The dialog opens in Pictures (else home), not in the working directory,
// and then where the last import came from while that folder exists.
TEST_F(AssetLibraryViewTest, ImportDialogStartsInPicturesThenInTheLastFolder)
{
    // Settings of this test's own: tests running alongside import too.
    QTemporaryDir settingsDir;
    // Applies to QSettings objects created after the call, so it must come before the settings are
    // first used here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // With no remembered folder, the first dialog has to fall back to Pictures.
    Updater::settings()->remove(QStringLiteral("importFolder"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(pictures.isEmpty());
    // Remembers whether the folder was missing, so that the end of the test removes it only if
    // this test made it.
    const bool madePictures = !QFileInfo(pictures).isDir();
    ASSERT_TRUE(QDir().mkpath(pictures));
    m_view->setFilePicker(AssetLibraryView::systemFilePicker());
    const auto openDialog = [this]() -> QFileDialog* {
        m_view->presentImporter();
        return m_view->findChild<QFileDialog*>(QStringLiteral("assetImporter"));
    };
    // Resolves symbolic links, since a temporary folder can be reached by more than one path. A
    // path that does not exist gives an empty string, so the folders have to be there when they
    // are compared.
    const auto canonical = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };

    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(canonical(dialog->directory().absolutePath()), canonical(pictures));
    EXPECT_NE(canonical(dialog->directory().absolutePath()), canonical(QDir::currentPath()));

    // Pick from elsewhere; the next dialog starts there.
    auto elsewhere = std::make_unique<QTemporaryDir>();
    // `elsewhere` is held by pointer so the folder can be deleted halfway through, while it is
    // still the remembered one.
    const QString picked = QDir(elsewhere->path()).filePath(QStringLiteral("far.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picked));
    dialog->setDirectory(elsewhere->path());
    dialog->selectFile(QStringLiteral("far.png"));
    QMetaObject::invokeMethod(dialog, "accept");
    QApplication::processEvents();
    ASSERT_THAT(assetNames(context()), ElementsAre("far.png"));
    // A completed import stores the folder its file was picked from.
    EXPECT_EQ(canonical(Updater::settings()->value(QStringLiteral("importFolder")).toString()),
              canonical(elsewhere->path()));
    // processEvents() does not carry out deferred deletions when no event loop is running. Without
    // this flush, findChild() could return the first dialog again, as both have the same object
    // name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(canonical(dialog->directory().absolutePath()), canonical(elsewhere->path()));
    QMetaObject::invokeMethod(dialog, "reject");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A remembered folder that is gone, and no Pictures: home.
    elsewhere.reset();
    // rmdir() succeeds only on an empty folder, and one that existed before the test is left
    // alone.
    if (madePictures) {
        ASSERT_TRUE(QDir().rmdir(pictures));
    }
    // On a machine that had a Pictures folder already, the fallback is that folder; home is
    // expected just where the test removed its own.
    const QString expected = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    EXPECT_EQ(canonical(AssetLibraryView::importStartFolder()), canonical(expected));
    Updater::settings()->remove(QStringLiteral("importFolder"));
}

TEST_F(AssetLibraryViewTest, ContextMenuHangsOnTheImageOnly)
{
    addAsset(QStringLiteral("a.png"));
    QApplication::processEvents();
    const QRect image = m_view->grid()->tileImageRect(m_view->gridModel()->index(0));
    ASSERT_FALSE(image.isEmpty());

    // 14 pixels below the image is still inside the tile, so this tells the image from the tile
    // around it. Both empty spots come before the real menu because the helper finds menus by
    // name.
    EXPECT_EQ(openContextMenu(QPoint(image.center().x(), image.bottom() + 14)), nullptr); // the caption
    EXPECT_EQ(openContextMenu(m_view->addTile()->geometry().center()), nullptr);

    QMenu* menu = openContextMenu(image.center());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Delete"));
    menu->close();
}

TEST_F(AssetLibraryViewTest, DeleteRemovesOnlyTheAssetWhenNoSlideNeedsIt)
{
    auto kept = addAsset(QStringLiteral("kept.png"));
    auto gone = addAsset(QStringLiteral("gone.png"));
    // Every slide showing `gone` has its own copy: its slideshow stays.
    auto slideshow = addSlideshow({gone, kept, gone}, {true, true, true});
    QApplication::processEvents();
    // The path is read before the deletion, so the check below does not depend on the deleted
    // asset.
    const QString file = gone->fileURL();

    StdoutCapture out;
    // Assets are listed in the order they were added: `kept` is row 0 and `gone` row 1.
    QMenu* menu = openContextMenu(imageCentre(1));
    ASSERT_NE(menu, nullptr);
    menu->actions().front()->trigger();
    const QString printed = out.take();

    // Silence shows that no slideshow was treated as dependent.
    EXPECT_EQ(printed, QString());
    EXPECT_THAT(assetNames(context()), ElementsAre("kept.png"));
    EXPECT_FALSE(slideshow->isDeleted());
    ASSERT_EQ(slideshow->slides().size(), 3u);
    // The slide loses its link to the asset but still has an image, because it shows its own copy.
    EXPECT_EQ(slideshow->slides()[0]->asset(), nullptr);
    EXPECT_TRUE(slideshow->slides()[0]->imageURL().has_value());
    EXPECT_TRUE(QFileInfo::exists(file)); // files are never removed
    EXPECT_EQ(m_view->gridModel()->rowCount(), 2);
    EXPECT_EQ(m_view->gridModel()->record(0), kept);
}

TEST_F(AssetLibraryViewTest, DeleteTakesDependentSlideshowsWholeAndNamesEachOnce)
{
    auto gone = addAsset(QStringLiteral("gone.png"));
    auto other = addAsset(QStringLiteral("other.png"));
    // Two slides of five show `gone` without a copy: deleted once, whole.
    auto first = addSlideshow({other, gone, other, gone, other}, {true, false, true, false, true});
    // This and `unrelated` separate the two conditions: here `gone` is shown but copied, there a
    // copy is missing but of another asset. Neither slideshow may go.
    auto untouched = addSlideshow({gone, other}, {true, true});
    auto second = addSlideshow({gone}, {false});
    auto unrelated = addSlideshow({other}, {false});
    // Keeps the slides reachable after their slideshow is deleted, so that each can be checked.
    const auto firstSlides = first->slides();

    StdoutCapture out;
    m_view->deleteAsset(gone);
    const QString printed = out.take();

    // The exact text fixes the order, first before second, and one line per slideshow although
    // `first` has two dependent slides. The identifiers are uppercase without braces.
    EXPECT_EQ(printed, QStringLiteral("Deleting dependent slideshow: %1\nDeleting dependent slideshow: %2\n")
                           .arg(first->id().toString(QUuid::WithoutBraces).toUpper(),
                                second->id().toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_TRUE(first->isDeleted());
    EXPECT_TRUE(second->isDeleted());
    for (const auto& slide : firstSlides)
        EXPECT_TRUE(slide->isDeleted());
    EXPECT_FALSE(untouched->isDeleted());
    EXPECT_FALSE(unrelated->isDeleted());
    EXPECT_TRUE(gone->isDeleted());
    EXPECT_EQ(context().fetch<Slideshow>().size(), 2u);
    // Two slides of `untouched` and one of `unrelated` remain; the five of `first` and the one of
    // `second` went with their slideshows.
    EXPECT_EQ(context().fetch<Slide>().size(), 3u);
    EXPECT_THAT(assetNames(context()), ElementsAre("other.png"));
}

TEST_F(AssetLibraryViewTest, GridHasAdaptiveColumnsInStoreOrder)
{
    for (int i = 0; i < 7; ++i)
        addAsset(QStringLiteral("asset %1 with a name much longer than the tile.png").arg(i));
    AssetGridView* grid = m_view->grid();
    AssetGridModel* model = m_view->gridModel();
    // Wide enough for five columns; two or one at their widest, centred.
    for (const int viewWidth : {1000, 500, 333}) {
        SCOPED_TRACE(viewWidth);
        m_view->resize(viewWidth, 700);
        QApplication::processEvents();
        // Columns of 150 to 200 with 20 between them, 16 of padding at the edges.
        const int width = grid->width() - grid->verticalScrollBar()->width();
        const int available = width - 32;
        // n columns need 170n - 20 pixels, hence the added 20 before dividing. With a width of
        // 986, for instance, 954 is available: 974 / 170 gives 5 columns of (954 - 80) / 5 = 174,
        // and the left edge is (986 - 950) / 2 = 18.
        const int count = std::max(1, (available + 20) / 170);
        const int column = std::min(200, (available - (count - 1) * 20) / count);
        const int left = (width - (count * column + (count - 1) * 20)) / 2;
        EXPECT_EQ(grid->columnCount(), count);
        EXPECT_EQ(grid->columnWidth(), column);

        for (int row = 0; row < model->rowCount(); ++row) {
            const QRect cell = grid->visualRect(model->index(row));
            EXPECT_EQ(cell.top() / cell.height(), row / count) << row;
            // Its geometry is compared after the loop instead of through an image rectangle.
            if (row == 7) // the add tile sits in the cell after the last asset
                break;
            const QRect image = grid->tileImageRect(model->index(row));
            EXPECT_EQ(image.size(), QSize(150, 150));
            EXPECT_TRUE(cell.contains(image));
            // Centred in its column.
            const int imageLeft = grid->viewport()->mapTo(grid, image.topLeft()).x();
            // The left edge is in grid coordinates, hence the mapping from the viewport. With the
            // 986 example, row 6 is in column 1: 18 + 194 + 12 = 224. One pixel of slack absorbs
            // integer rounding.
            EXPECT_NEAR(imageLeft, left + (row % count) * (column + 20) + (column - 150) / 2, 1) << row;
        }
        EXPECT_GE(left, 16);
        EXPECT_EQ(m_view->addTile()->geometry(), grid->visualRect(model->index(7)));
    }
}

TEST_F(AssetLibraryViewTest, LargeLibraryLoadsOnlyTheTilesOnScreen)
{
    // Files that do not exist: each tile fails to load and keeps its grey.
    for (int i = 0; i < 2000; ++i)
        context().insert(Asset::create(QStringLiteral("missing-%1.png").arg(i), QStringLiteral("asset %1").arg(i)));
    AssetGridView* grid = m_view->grid();
    ASSERT_EQ(m_view->gridModel()->rowCount(), 2001);
    // repaint() paints before it returns, so the tiles on screen have asked for their images when
    // the cache is counted.
    grid->viewport()->repaint();
    const int onScreen = grid->images()->size();
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, 100);

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->viewport()->repaint();
    const QModelIndex last = m_view->gridModel()->index(1999);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(last)));
    EXPECT_TRUE(grid->isRowNearView(1999));
    EXPECT_FALSE(grid->isRowNearView(0));
    // The first and the last screenful together, with ten spare. Loading the rows that the jump
    // passed over would go far beyond this.
    EXPECT_LT(grid->images()->size(), 2 * onScreen + 10);
    EXPECT_GT(grid->images()->size(), onScreen);
}

TEST_F(AssetLibraryViewTest, TilesFillTheirRoundedSquareOrStayGrey)
{
    // A portrait image covers the square; an unreadable file keeps the grey.
    importAsset(makeImage(QStringLiteral("portrait.png"), {60, 180}, Qt::red), context());
    context().insert(Asset::create(QStringLiteral("missing.png"), QStringLiteral("missing.png")));
    AssetGridView* grid = m_view->grid();
    const QRect portrait = grid->tileImageRect(m_view->gridModel()->index(0));
    const QRect missing = grid->tileImageRect(m_view->gridModel()->index(1));
    // Grabs the viewport anew on each call, so a polling check sees the current painting.
    const auto pixel = [&](QPoint p) { return grid->viewport()->grab().toImage().pixelColor(p); };
    QTRY_COMPARE(pixel(portrait.center()), QColor(Qt::red));

    // Sampled in the gap between two tiles, as the reference for the shadow and grey checks below.
    const QColor background = pixel(QPoint(portrait.right() + 8, portrait.center().y()));
    // Points just inside the middle of the four sides. Fitting the 60 by 180 image into 150 would
    // leave it 50 wide with grey at both sides; covering scales it to 150 by 450 and crops it.
    for (const QPoint p : {portrait.topLeft() + QPoint(4, 75), portrait.topRight() + QPoint(-4, 75),
                           portrait.topLeft() + QPoint(75, 3), portrait.bottomLeft() + QPoint(75, -3)})
        EXPECT_EQ(pixel(p), QColor(Qt::red)) << p.x() << "," << p.y();
    // The corner radius of 12 cuts the very corner off.
    EXPECT_NE(pixel(portrait.topLeft() + QPoint(1, 1)), QColor(Qt::red));

    // A shadow just outside the edge; the see-through grey casts only a faint one.
    const auto darkening = [&](const QRect& tile) {
        // Positive when the pixel just left of the tile is darker than the open background.
        return background.red() - pixel(QPoint(tile.left() - 1, tile.center().y())).red();
    };
    EXPECT_GT(darkening(portrait), 15);
    EXPECT_GT(darkening(missing), 0);
    EXPECT_LT(darkening(missing), 10);

    // Grey at 20 % over the background, away from the spinner.
    const QColor grey = pixel(missing.topLeft() + QPoint(30, 30));
    // Over a background of 255, for example, 142 at a fifth gives 255 - 22.6, about 232.
    const auto mix = [&](int bg, int fg) { return bg + (fg - bg) * 0.2; };
    EXPECT_NEAR(grey.red(), mix(background.red(), 142), 3);
    EXPECT_NEAR(grey.green(), mix(background.green(), 142), 3);
    EXPECT_NEAR(grey.blue(), mix(background.blue(), 147), 3);

    // The spinner of the unreadable file keeps turning; it stops once no
    // tile on screen waits or has failed.
    const auto missingAsset = m_view->gridModel()->record(1);
    // Loading ends some time after the first paint, so the failure is awaited before the spinner
    // is examined.
    QTRY_VERIFY(grid->images()->image(missingAsset->fileURL(), 1).phase() == LoadedImage::Phase::failure);
    grid->viewport()->repaint();
    EXPECT_TRUE(grid->isSpinnerTurning());
    // Only the 24 by 24 pixels round the spinner are compared, so a change elsewhere in the grid
    // cannot pass for turning.
    const QImage before = grid->viewport()->grab(QRect(missing.center() - QPoint(12, 12), QSize(24, 24))).toImage();
    QTRY_VERIFY(grid->viewport()->grab(QRect(missing.center() - QPoint(12, 12), QSize(24, 24))).toImage() != before);
    // Leaves the loaded portrait and the add tile, neither of which needs a spinner.
    m_view->deleteAsset(missingAsset);
    grid->viewport()->repaint();
    EXPECT_FALSE(grid->isSpinnerTurning());
}

} // namespace
} // namespace fw::test
