/*
 * Checks decoding to a fill size, first through the static decode, then through asynchronous loads
 * and the LoadedImage built on them. Callbacks need the main event loop, so a test starts its
 * loads, then pumps events with waitUntil until a flag or phase changes. Files are written to the
 * fixture's temporary directory, and the expected sizes and colours follow from the pictures drawn
 * there.
 */
#include "core/imaging/ImageLoader.h"
#include "core/imaging/LoadedImage.h"
#include "core/imaging/ImagingFixture.h"
#include "core/rendering/SystemColors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace fw;
using namespace fw::test;


TEST_F(ImageLoading, DecodeCoversTheFillSizeWithoutUpscalingAndAppliesOrientation)
{
    const QString portrait = writePortrait(dir);
    // The larger ratio wins so that both sides are covered: max(50/100, 50/200) is 0.5, and 100 x
    // 200 becomes 50 x 100. A fill of 1000 would need a factor of 10, so the picture keeps its own
    // size, as it does for an invalid QSize().
    EXPECT_EQ(ImageLoader::decode(portrait, QSize(50, 50)).size(), QSize(50, 100));
    EXPECT_EQ(ImageLoader::decode(portrait, QSize(1000, 1000)).size(), QSize(100, 200));
    EXPECT_EQ(ImageLoader::decode(portrait, QSize()).size(), QSize(100, 200));

    // Stored landscape, tagged to be shown turned a quarter: shown portrait.
    QImage landscape(240, 120, QImage::Format_RGB32);
    landscape.fill(Qt::gray);
    const QString turned = dir.filePath(QStringLiteral("turned.jpg"));
    QImageWriter writer(turned);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(landscape));
    EXPECT_EQ(ImageLoader::decode(turned, QSize()).size(), QSize(120, 240));
    // The fill applies to the size as shown: 120 x 240 halves to 60 x 120.
    EXPECT_EQ(ImageLoader::decode(turned, QSize(60, 60)).size(), QSize(60, 120));

    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    // Unreadable content and a missing file both end in a null image.
    EXPECT_TRUE(ImageLoader::decode(junk.fileName(), QSize(10, 10)).isNull());
    EXPECT_TRUE(ImageLoader::decode(dir.filePath(QStringLiteral("missing.png")), QSize(10, 10)).isNull());
}

TEST_F(ImageLoading, DeliversOnTheMainThreadNeverSynchronouslyAndSharesOneDecode)
{
    const QString path = writePortrait(dir);
    QObject context;
    // Stays false until both load() calls are back, so a callback run from inside load() would
    // trip the check in the lambda.
    bool returned = false;
    std::vector<QImage> results;
    std::vector<bool> onMain;
    for (int i = 0; i < 2; ++i)
        loader.load(path, QSize(50, 50), &context, [&](const QImage& image) {
            EXPECT_TRUE(returned) << "delivered synchronously";
            onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            results.push_back(image);
        });
    returned = true;
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(onMain, std::vector<bool>({true, true}));
    EXPECT_EQ(results[0].size(), QSize(50, 100));
    // Copies of one QImage keep its cache key, while two separate decodes would give different
    // keys.
    EXPECT_EQ(results[0].cacheKey(), results[1].cacheKey());
    EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(ImageLoading, CancelledOrOrphanedRequestsDeliverNothing)
{
    const QString path = writePortrait(dir);
    int calls = 0;
    QObject keep;
    const auto cancelled = loader.load(path, QSize(40, 40), &keep, [&](const QImage&) { ++calls; });
    loader.cancel(cancelled);
    {
        // Destroyed at the end of this block, before any events are processed, so its callback has
        // no context left to run in.
        QObject gone;
        loader.load(path, QSize(30, 30), &gone, [&](const QImage&) { ++calls; });
    }
    bool last = false;
    // A live request serves as the marker: once it has delivered, the loader has demonstrably been
    // working while the other two stayed silent.
    loader.load(path, QSize(20, 20), &keep, [&](const QImage&) { last = true; });
    ASSERT_TRUE(waitUntil([&] { return last; }));
    // One more pass, so a delivery already queued would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(ImageLoading, UnwantedWorkWaitsUntilWantedAndTouched)
{
    ImageLoader single(nullptr, 1);
    const QString path = writePortrait(dir);
    QObject context;
    bool wanted = false;
    bool delivered = false;
    const auto ticket = single.load(
        path, QSize(10, 10), &context, [&](const QImage&) { delivered = true; }, [&] { return wanted; });
    // Expected to time out: the full 300 ms pass with the predicate answering false.
    EXPECT_FALSE(waitUntil([&] { return delivered; }, 300));
    // Set before touch(), so the predicate already answers yes if that call leads to it being
    // asked again.
    wanted = true;
    single.touch(ticket);
    EXPECT_TRUE(waitUntil([&] { return delivered; }));
}

TEST_F(ImageLoading, LoadedImageFollowsTheLatestFileAndFailsForMissingOrAbsentOnes)
{
    const QString first = writePortrait(dir, QStringLiteral("a.png"));
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(Qt::yellow);
    const QString second = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(square.save(second));

    LoadedImage image(nullptr, &loader);
    int changes = 0;
    QObject::connect(&image, &LoadedImage::changed, &image, [&] { ++changes; });
    image.setSource(first, QSize(100, 100));
    image.setSource(second, QSize(100, 100)); // the first result is stale now
    ASSERT_TRUE(waitUntil([&] { return image.phase() != LoadedImage::Phase::empty; }));
    EXPECT_EQ(image.phase(), LoadedImage::Phase::success);
    // The stale portrait would be red at this point, so yellow proves that the second file won.
    EXPECT_EQ(image.image().pixelColor(10, 10), QColor(Qt::yellow));
    QCoreApplication::processEvents();
    // Two setSource calls give one signal: the dropped first result does not announce itself.
    EXPECT_EQ(changes, 1);

    image.setSource(dir.filePath(QStringLiteral("gone.png")), QSize(100, 100));
    // A new source clears the old phase at once, which lets the wait below tell the new outcome
    // from the earlier success.
    EXPECT_EQ(image.phase(), LoadedImage::Phase::empty);
    ASSERT_TRUE(waitUntil([&] { return image.phase() != LoadedImage::Phase::empty; }));
    EXPECT_EQ(image.phase(), LoadedImage::Phase::failure);
    EXPECT_TRUE(image.image().isNull());

    image.setSource(std::nullopt, QSize(100, 100));
    // With no file to look for, failure is set within the call, so no wait is needed.
    EXPECT_EQ(image.phase(), LoadedImage::Phase::failure);
}

TEST_F(ImageLoading, ChangedFileIsDecodedAgainDespiteTheCache)
{
    const QString path = dir.filePath(QStringLiteral("c.png"));
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    QImage first;
    QObject context;
    loader.load(path, QSize(32, 32), &context, [&](const QImage& i) { first = i; });
    // A null image marks "not delivered yet", so this wait also requires that the decode
    // succeeded.
    ASSERT_TRUE(waitUntil([&] { return !first.isNull(); }));

    QImage blue(48, 48, QImage::Format_RGB32); // another size, so the file's stamp changes
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path));
    QImage second;
    loader.load(path, QSize(32, 32), &context, [&](const QImage& i) { second = i; });
    ASSERT_TRUE(waitUntil([&] { return !second.isNull(); }));
    // A cached red image would end the wait too; only the colour shows that the file was read
    // again.
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ImageLoading, AFrameOfNoSizeWaitsForARealOne)
{
    const QString path = writePortrait(dir);
    LoadedImage image(nullptr, &loader);
    // QSize(0, 0) counts as valid in Qt, unlike the QSize() that asks decode for the full size;
    // here it must start no load.
    image.setSource(path, QSize(0, 0));
    EXPECT_FALSE(image.isLoading());
    EXPECT_FALSE(waitUntil([&] { return image.phase() != LoadedImage::Phase::empty; }, 100));
    // The same path with a real size has to start the load, so the source alone cannot decide
    // whether anything changed.
    image.setSource(path, QSize(50, 50));
    ASSERT_TRUE(waitUntil([&] { return image.phase() == LoadedImage::Phase::success; }));
    EXPECT_EQ(image.image().size(), QSize(50, 100));
}

