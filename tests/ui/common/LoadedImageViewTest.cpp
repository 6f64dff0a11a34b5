/*
 * Checks how an image view loads, paints and saves work while it is out of sight. The views share
 * the fixture's loader and finish asynchronously, so each test waits for a phase before it looks
 * at pixels or counts. Painting is checked by rendering a view into a transparent image. The
 * scrolling tests put many tiles in a small area and compare those on screen with those far below.
 */
#include "ui/common/LoadedImageView.h"

#include "core/imaging/ImagingFixture.h"
#include "core/imaging/LoadedImage.h"
#include "core/rendering/SystemColors.h"

#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

using namespace fw;
using namespace fw::test;

TEST_F(ImageLoading, ViewFillsASquareWithAPortraitImageAndShowsGreyWhenTheFileIsGone)
{
    const QString path = writePortrait(dir);
    LoadedImageView view(LoadedImageView::Variant::plain, nullptr, &loader);
    view.resize(100, 100);
    view.setPath(path);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.loadedImage().phase() == LoadedImage::Phase::success; }));

    QImage shot(100, 100, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so what the view does not paint stays
    // transparent.
    view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Covered edge to edge by the middle of the picture: top and bottom are cut off.
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99), QPoint(50, 50)})
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::green)) << p.x() << "," << p.y();

    // Another view of a removed file: the 20 % grey, no error.
    const QString removed = writePortrait(dir, QStringLiteral("removed.png"));
    // The path was valid a moment ago, so the load fails for want of the file and not for a
    // malformed path.
    ASSERT_TRUE(QFile::remove(removed));
    LoadedImageView cell(LoadedImageView::Variant::assetCell, nullptr, &loader);
    cell.resize(100, 100);
    cell.setPath(removed);
    cell.show();
    ASSERT_TRUE(waitUntil([&] { return cell.loadedImage().phase() == LoadedImage::Phase::failure; }));
    EXPECT_TRUE(cell.isSpinning()) << "the asset tile's indicator keeps turning after a failure";
    // The image is reused and rendering paints on top, so the green of the first view has to be
    // wiped first.
    shot.fill(Qt::transparent);
    cell.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor corner = shot.pixelColor(2, 2);
    EXPECT_NEAR(corner.alphaF(), 0.2, 0.01);
    // Premultiplied storage is coarse at this alpha: 20 % is 51 of 255, so a stored step of 1 is
    // worth 5 in the colour read back. Hence the tolerance of 3.
    EXPECT_NEAR(corner.red(), SystemColors::systemGray().red(), 3);
    // Eight points above the centre, where the indicator is expected to differ from the plain
    // grey.
    EXPECT_NE(shot.pixelColor(50, 50 - 8), corner) << "no indicator drawn";
}

TEST_F(ImageLoading, AGridDecodesOnlyTheTilesOnScreen)
{
    const QString path = writePortrait(dir);
    QScrollArea area;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<LoadedImageView*> tiles;
    for (int i = 0; i < 200; ++i) {
        auto* tile = new LoadedImageView(LoadedImageView::Variant::plain, column, &loader);
        tile->setFixedSize(100, 100);
        tile->setPath(path);
        layout->addWidget(tile);
        tiles.push_back(tile);
    }
    // The layout has to be filled before this call, since the area sizes the column from it. The
    // area then owns the column and its tiles; the vector just borrows them.
    area.setWidget(column);
    area.resize(130, 250);
    area.show();
    auto loaded = [&] {
        return std::count_if(tiles.begin(), tiles.end(), [](LoadedImageView* t) {
            return t->loadedImage().phase() == LoadedImage::Phase::success;
        });
    };
    ASSERT_TRUE(waitUntil([&] { return loaded() >= 2; }));
    // Gives surplus loads a chance to show up before the upper limit is checked.
    QCoreApplication::processEvents();
    // A height of 250 over tiles of 100 shows tiles 0, 1 and 2, so the limit leaves room for one
    // more.
    EXPECT_LE(loaded(), 4);
    EXPECT_NE(tiles.front()->loadedImage().phase(), LoadedImage::Phase::empty);
    EXPECT_EQ(tiles.back()->loadedImage().phase(), LoadedImage::Phase::empty);

    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return tiles.back()->loadedImage().phase() == LoadedImage::Phase::success; }));
    // Up to four from the top and up to four from the bottom; the tiles scrolled past must not
    // have been decoded.
    EXPECT_LE(loaded(), 8);
}

TEST_F(ImageLoading, OnlyTilesOnScreenKeepTheirIndicatorTurning)
{
    QScrollArea area;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<LoadedImageView*> tiles;
    for (int i = 0; i < 20; ++i) {
        auto* tile = new LoadedImageView(LoadedImageView::Variant::assetCell, column, &loader);
        tile->setFixedSize(100, 100);
        // No such file exists, so the loads fail. This variant keeps its indicator after a
        // failure, which leaves visibility to decide whether it turns.
        tile->setPath(dir.filePath(QStringLiteral("missing%1.png").arg(i)));
        layout->addWidget(tile);
        tiles.push_back(tile);
    }
    area.setWidget(column);
    area.resize(130, 250);
    area.show();
    ASSERT_TRUE(waitUntil([&] { return tiles.front()->loadedImage().phase() == LoadedImage::Phase::failure; }));
    EXPECT_TRUE(waitUntil([&] { return tiles.front()->isSpinning(); }));
    EXPECT_FALSE(tiles.back()->isSpinning());

    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    EXPECT_TRUE(waitUntil([&] { return tiles.back()->isSpinning(); }));
    // Scrolling away has to stop the indicator again, not merely start the one that came into
    // view.
    EXPECT_TRUE(waitUntil([&] { return !tiles.front()->isSpinning(); }));
}
