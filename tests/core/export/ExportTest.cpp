/*
 * Renders small coloured slideshows to PNG files, reads the files back and checks size, pixels,
 * names and folder layout on disk. Two flows are driven: SlideExporter::writeSlideImages, which
 * reports through its return value, and the batch flow of BulkExporter, which ends with a
 * completion on the event loop and is mostly reached through runBatch. ExportPipeline is also run
 * alone, to check step order and early stop. m_opener records the opened folders and builds up
 * over a test, so its list shows which exports ended well: a failed one adds nothing.
 */
#include "core/export/ExportFixture.h"
#include "core/export/BulkExporter.h"
#include "core/export/ExportFolderOpener.h"
#include "core/export/ExportPipeline.h"
#include "core/export/SlideExporter.h"
#include "core/model/ImageStorage.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "support/StdoutCapture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace fw {
namespace {

using namespace fw::test;

TEST_F(ExportTest, PixelSizeFollowsTheRatioAndMissingRatioIsNineBySixteen)
{
    struct Case {
        std::optional<AspectRatio> ratio;
        QSize pixels;
    };
    // Exact pixel counts: 2160 x 3840 is 9:16, 960 x 1200 is 4:5 and 240 x 240 is 1:1. The row
    // without a ratio must give the same size as tiktok.
    const Case cases[] = {
        {AspectRatio::tiktok, QSize(2160, 3840)},
        {AspectRatio::instagram, QSize(960, 1200)},
        {AspectRatio::square, QSize(240, 240)},
        {std::nullopt, QSize(2160, 3840)},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        // The trace above takes i before this increment, so trace 0 belongs to folder single1. A
        // folder of its own for each case keeps a Slide_1.png from an earlier case out of the
        // check.
        const QString folder = path(QStringLiteral("single%1").arg(++i));
        ASSERT_TRUE(SlideExporter::writeSlideImages(*makeSlideshow({{0, kRed}}, c.ratio), folder));
        // QImageReader::size() gets the size from the PNG header, so the large picture need not be
        // decoded for this check.
        EXPECT_EQ(QImageReader(QDir(folder).filePath(QStringLiteral("Slide_1.png"))).size(), c.pixels);
        EXPECT_EQ(probe(QDir(folder).filePath(QStringLiteral("Slide_1.png"))), kRed);
    }
    // The batch flow draws through the same table.
    const QString dest = path(QStringLiteral("batch"));
    // Neither show has a batch name, so both land in Unknown Batch and only their running numbers,
    // 1 and 2, tell them apart.
    runBatch({makeSlideshow({{0, kRed}}, AspectRatio::instagram), makeSlideshow({{0, kRed}}, std::nullopt)}, dest);
    EXPECT_EQ(QImageReader(dest + QStringLiteral("/Unknown Batch/Slideshow_1/Slide_1.png")).size(), QSize(960, 1200));
    EXPECT_EQ(QImageReader(dest + QStringLiteral("/Unknown Batch/Slideshow_2/Slide_1.png")).size(), QSize(2160, 3840));
}

TEST_F(ExportTest, ExportedCornersOutsideTheRoundedOutlineHoldOnlyTheFaintShadow)
{
    // Both flows write the same file: check the corners of each.
    const auto show = makeSlideshow({{0, kRed}}, AspectRatio::instagram);
    const QString single = path(QStringLiteral("single"));
    ASSERT_TRUE(SlideExporter::writeSlideImages(*show, single));
    const QString batch = path(QStringLiteral("batch"));
    runBatch({show}, batch);

    for (const QString& file : {single + QStringLiteral("/Slide_1.png"),
                                batch + QStringLiteral("/Unknown Batch/Slideshow_1/Slide_1.png")}) {
        SCOPED_TRACE(file.toStdString());
        QImageReader reader(file);
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(960, 1200));
        // Checked before the corners, because an image without an alpha channel reads as alpha 255
        // at each pixel and the corner checks would then fail with a misleading message.
        ASSERT_TRUE(image.hasAlphaChannel()) << "corners written opaque";
        // Last valid pixel indexes, 959 and 1199 here; the width and height themselves lie outside
        // the image.
        const int w = image.width() - 1;
        const int h = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
            const QColor c = image.pixelColor(corner);
            EXPECT_GT(c.alpha(), 0) << "no shadow at " << corner.x() << "," << corner.y();
            // 33 % of 255 is about 84, so a corner at 84 or more would be darker than the shadow
            // can make it.
            EXPECT_LT(c.alpha(), 84) << "more than the 33 % shadow at " << corner.x() << "," << corner.y();
            // The three channels may add up to as much as 29, which leaves room for colour
            // rounding at low alpha.
            EXPECT_LT(c.red() + c.green() + c.blue(), 30) << "the shadow is black";
        }
        // Inside the rounded outline the slide itself, opaque.
        for (const QPoint inside : {QPoint(12, 12), QPoint(w - 12, h - 12), QPoint(0, h / 2), QPoint(w / 2, 0)})
            EXPECT_EQ(image.pixelColor(inside), kRed) << inside.x() << "," << inside.y();
    }
}

TEST_F(ExportTest, SlidesAreNumberedByAscendingOrderEqualOrdersKeepStoredSequence)
{
    // Stored sequence differs from order; two slides share order 1.
    const auto show = makeSlideshow({{2, kBlue}, {0, kRed}, {1, kGreen}, {1, kYellow}});
    // Sorting blue(2), red(0), green(1), yellow(1) by order gives red, green, yellow, blue. Green
    // must stay ahead of yellow because it is stored first, which an unstable sort would not
    // guarantee.
    const QList<QColor> expected{kRed, kGreen, kYellow, kBlue};

    const QString single = path(QStringLiteral("single"));
    ASSERT_TRUE(SlideExporter::writeSlideImages(*show, single));
    const QString slides = path(QStringLiteral("slides"));
    // The test makes this folder itself, so the result does not depend on exportSlides making it.
    ASSERT_TRUE(QDir().mkpath(slides));
    BulkExporter::exportSlides(*show, slides);
    const QString batch = path(QStringLiteral("batch"));
    runBatch({show}, batch);

    for (const QString& folder : {single, slides, batch + QStringLiteral("/Unknown Batch/Slideshow_1")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(filesIn(folder),
                  (QStringList{"Slide_1.png", "Slide_2.png", "Slide_3.png", "Slide_4.png"}));
        // File numbers start at 1 and list indexes at 0: Slide_1.png is compared with expected[0],
        // which is red.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(probe(QDir(folder).filePath(SlideExporter::slideFileName(n))), expected[n - 1]) << n;
    }
}

TEST_F(ExportTest, SlideWithoutReadableImageIsWrittenWithFallbackBackground)
{
    auto gone = makeSlide({0, kRed});
    // The slide keeps its image name while the file behind it is gone, so a lookup by name finds
    // nothing.
    QFile::remove(*gone->imageURL());
    auto none = makeSlide({1, kRed});
    // Clearing the name is a different case from a missing file: it must give the opaque grey,
    // where a name that leads to no picture gives the faint one.
    none->setImageFilename(std::nullopt);
    auto notImage = makeSlide({2, kRed});
    {
        // The inner block ends the life of f, which closes the file and flushes the text before
        // the export reads it. Truncate removes the picture bytes first.
        QFile f(*notImage->imageURL());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not an image");
    }
    const auto show = Slideshow::create({gone, none, notImage}, AspectRatio::square);
    const QString folder = path(QStringLiteral("out"));
    ASSERT_TRUE(SlideExporter::writeSlideImages(*show, folder));

    // An image file that is named but unreadable: the see-through 20 % grey.
    const QImage rendered = SlidePainter::renderSlideImage(QSizeF(120, 120), 2.0, SlideContent::fromSlide(*gone),
                                                           nullptr, BackgroundKind::placeholder);
    // The reference is drawn at 120 x 120 with scale 2, which makes the 240 x 240 pixels of a
    // square export, so files and reference have the same size.
    const QColor faint = rendered.pixelColor(24, 24);
    EXPECT_LT(faint.alpha(), 255);
    // rgba() compares the 8-bit channels with alpha. Comparing two QColor values directly also
    // takes in the colour model and 16-bit channels, which is stricter than a PNG round trip
    // needs.
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")).rgba(), faint.rgba());
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_3.png")).rgba(), faint.rgba());
    EXPECT_NE(faint, kRed);
    // No image at all: opaque grey.
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_2.png")), QColor(142, 142, 147));
}

TEST_F(ExportTest, PhotoLargerThanTheReaderLimitStillShows)
{
    // A big phone photo exceeds the image reader's memory limit at full size
    // (128 MB); a lowered limit stands in for it with a small file.
    const int savedLimit = QImageReader::allocationLimit();
    // The limit counts megabytes and holds for the whole process. At 1, a plain full-size read of
    // the photo below is refused: 1200 x 1600 pixels of 4 bytes are 7,680,000 bytes.
    QImageReader::setAllocationLimit(1);
    const auto slide = makeSlide({0, kBlue});
    QImage photo(1200, 1600, QImage::Format_RGB32); // 7.3 MB decoded
    photo.fill(kGreen);
    // Overwrites the slide's own image file. The slide was made blue, so green in the export
    // proves that the oversized photo was read.
    ASSERT_TRUE(photo.save(*slide->imageURL(), "PNG"));
    const QString folder = path(QStringLiteral("out"));
    const bool done = SlideExporter::writeSlideImages(*Slideshow::create({slide}, AspectRatio::square), folder);
    // The result waits in done so that the limit goes back before it is asserted. A failed ASSERT
    // returns at once and would leave the low limit in force for later tests.
    QImageReader::setAllocationLimit(savedLimit);
    ASSERT_TRUE(done);
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")), kGreen);
}

TEST_F(ExportTest, ReexportReplacesSameNamedFilesAndLeavesOthers)
{
    const QString folder = path(QStringLiteral("out"));
    // Three red slides first, then two in other colours: the colour of each file tells which
    // export wrote it.
    ASSERT_TRUE(SlideExporter::writeSlideImages(*makeSlideshow({{0, kRed}, {1, kRed}, {2, kRed}}), folder));
    QFile note(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("keep");
    note.close();

    ASSERT_TRUE(SlideExporter::writeSlideImages(*makeSlideshow({{0, kBlue}, {1, kGreen}}), folder));
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")), kBlue);
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_2.png")), kGreen);
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_3.png")), kRed); // from the longer first export
    EXPECT_EQ(filesIn(folder), (QStringList{"Slide_1.png", "Slide_2.png", "Slide_3.png", "notes.txt"}));
    // Both exports succeeded, so the same folder is opened twice; a repeat is not skipped.
    EXPECT_EQ(m_opener.opened, (QStringList{folder, folder}));
}

TEST_F(ExportTest, EmptySlideshowMakesItsFolderAndOpensIt)
{
    // The test makes neither "new" nor "empty", so the export has to create the parent folder as
    // well.
    const QString folder = path(QStringLiteral("new/empty"));
    ASSERT_TRUE(SlideExporter::writeSlideImages(*makeSlideshow({}), folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_EQ(m_opener.opened, QStringList{folder});
}

TEST_F(ExportTest, SingleExportStopsAtFirstFailureAndOpensNothing)
{
    // A regular file in place of a parent folder makes folder creation fail whatever rights the
    // user has, so the test does not depend on permissions.
    QFile file(path(QStringLiteral("afile")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    {   // The folder cannot be made: nothing written.
        test::StdoutCapture capture;
        const bool done = SlideExporter::writeSlideImages(*makeSlideshow({{0, kRed}}), path(QStringLiteral("afile/sub")));
        // Taken before the first expectation: gtest prints its failure messages to stdout too, and
        // they must not mix with the text compared here.
        const QString out = capture.take();
        EXPECT_FALSE(done);
        // The message names just the last part of the path, "sub", followed by the system's
        // reason.
        EXPECT_EQ(out,
                  QStringLiteral("Failed to export: The folder \u201Csub\u201D could not be created: Not a directory.\n"));
    }
    {   // Slide 2 cannot be written (a folder holds its name): slide 1 stays, slide 3 is not written.
        const QString folder = path(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Slide_2.png")));
        test::StdoutCapture capture;
        const bool done = SlideExporter::writeSlideImages(*makeSlideshow({{0, kRed}, {1, kGreen}, {2, kBlue}}), folder);
        const QString out = capture.take();
        EXPECT_FALSE(done);
        // Only the beginning is compared; the reason after the colon is left open.
        EXPECT_TRUE(out.startsWith(QStringLiteral("Failed to export: The file \u201CSlide_2.png\u201D could not be written: ")))
            << out.toStdString();
        // One line in total, so the export reported the failure of slide 2 and nothing more.
        EXPECT_EQ(out.count(QLatin1Char('\n')), 1);
        // Slide_2.png in this list is the blocking folder, not a picture. A missing Slide_3.png
        // shows that the export stopped.
        EXPECT_EQ(filesIn(folder), (QStringList{"Slide_1.png", "Slide_2.png"}));
        EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")), kRed);
    }
    EXPECT_TRUE(m_opener.opened.isEmpty());
}

TEST_F(ExportTest, BatchWritesFolderTreeInGivenOrder)
{
    // The slashes would split the name into nested folders, so they become dashes; the colon is
    // kept.
    const QString dated = QStringLiteral("Batch 12/18/26, 11:30 PM");
    const auto newest = makeSlideshow({{0, kRed}}, AspectRatio::square, dated);
    const auto middle = makeSlideshow({}, AspectRatio::square, dated); // no slides: its folder, empty
    const auto oldest = makeSlideshow({{0, kBlue}, {1, kGreen}}, AspectRatio::square);
    const QString dest = path(QStringLiteral("Export_x"));
    std::vector<bool> flags;
    // runBatch hands back the printed text, so an empty string here means the batch reported
    // nothing.
    EXPECT_EQ(runBatch({newest, middle, oldest}, dest, &flags), QString());

    EXPECT_EQ(filesIn(dest), (QStringList{"Batch 12-18-26, 11:30 PM", "Unknown Batch"}));
    // Slideshow_2 in this list shows that the show without slides did get its folder and used up a
    // number.
    EXPECT_EQ(filesIn(dest + QStringLiteral("/Batch 12-18-26, 11:30 PM")), (QStringList{"Slideshow_1", "Slideshow_2"}));
    EXPECT_EQ(probe(dest + QStringLiteral("/Batch 12-18-26, 11:30 PM/Slideshow_1/Slide_1.png")), kRed);
    EXPECT_TRUE(filesIn(dest + QStringLiteral("/Batch 12-18-26, 11:30 PM/Slideshow_2")).isEmpty());
    // Numbered across the whole list, not per batch folder.
    EXPECT_EQ(filesIn(dest + QStringLiteral("/Unknown Batch")), QStringList{"Slideshow_3"});
    EXPECT_EQ(probe(dest + QStringLiteral("/Unknown Batch/Slideshow_3/Slide_2.png")), kGreen);
    // The flag goes true, then false, once for the whole batch and not once for each of the three
    // slideshows.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_opener.opened, QStringList{dest});

    // An empty list makes nothing and still opens the destination.
    const QString empty = path(QStringLiteral("empty"));
    runBatch({}, empty);
    EXPECT_FALSE(QFileInfo::exists(empty));
    // m_opener keeps the entry of the first run, so the second destination is added behind it.
    EXPECT_EQ(m_opener.opened, (QStringList{dest, empty}));
}

TEST_F(ExportTest, BatchReturnsAtOnceAndPassesOverUnwritableFiles)
{
    const QString dest = path(QStringLiteral("dest"));
    const QString folder = dest + QStringLiteral("/Unknown Batch/Slideshow_1");
    // A folder that holds the name Slide_2.png makes writing that one file fail, while its
    // neighbours can still be written.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Slide_2.png")));
    bool done = false;
    std::optional<ExportError> error;
    test::StdoutCapture capture;
    // Called directly instead of through runBatch, so that the state right after the call returns
    // can be seen. The completion writes to locals by reference, so the test has to wait for it
    // before they go away.
    BulkExporter::exportSlideshows({makeSlideshow({{0, kRed}, {1, kGreen}, {2, kBlue}})}, dest,
                                   [&](std::optional<ExportError> e) {
                                       error = e;
                                       done = true;
                                   });
    // Must be copied before the wait below, which runs the event loop and lets the completion set
    // done.
    const bool doneAtOnce = done;
    // The 30 seconds are a limit, not a delay: the wait ends as soon as done is true.
    const bool ended = QTest::qWaitFor([&] { return done; }, 30000);
    const QString printed = capture.take();
    EXPECT_FALSE(doneAtOnce); // the completion comes later, on this thread's event loop
    ASSERT_TRUE(ended);
    // Unlike in the single export, an unwritable slide is no error here: nothing is printed, slide
    // 3 is still written and the destination is opened.
    EXPECT_FALSE(error.has_value());
    EXPECT_EQ(printed, QString());
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_1.png")), kRed);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Slide_2.png")).isDir());
    EXPECT_EQ(probe(folder + QStringLiteral("/Slide_3.png")), kBlue);
    EXPECT_EQ(m_opener.opened, QStringList{dest});
}

TEST_F(ExportTest, BatchStopsAtFolderThatCannotBeMade)
{
    const QString dest = path(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(dest));
    // A regular file named B takes the place of the batch folder "B". A comes before it and C
    // after it, so both sides of the failure can be checked.
    QFile blocker(dest + QStringLiteral("/B"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    std::vector<bool> flags;
    const QString out = runBatch({makeSlideshow({{0, kRed}, {1, kGreen}}, AspectRatio::square, QStringLiteral("A")),
                                  makeSlideshow({{0, kBlue}}, AspectRatio::square, QStringLiteral("B")),
                                  makeSlideshow({{0, kBlue}}, AspectRatio::square, QStringLiteral("C"))},
                                 dest, &flags);
    // The path is that of the batch folder, the first level that could not be made, and not of
    // Slideshow_2 below it.
    EXPECT_EQ(out, QStringLiteral("Export failed: ExportError(kind: folder, path: \"%1\", reason: \"Not a directory\")\n")
                       .arg(dest + QStringLiteral("/B")));
    // The slideshow before the failure stays written; nothing after it is.
    EXPECT_EQ(filesIn(dest + QStringLiteral("/A/Slideshow_1")), (QStringList{"Slide_1.png", "Slide_2.png"}));
    // B is the blocking file itself. With no C beside it, the batch stopped instead of moving on
    // to the next slideshow.
    EXPECT_EQ(filesIn(dest), (QStringList{"A", "B"}));
    // The flag falls back to false after a failure too, so it does not stay on when a batch ends
    // early.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_opener.opened.isEmpty());

    // A destination below a regular file fails at the first folder.
    flags.clear();
    const QString under = runBatch({makeSlideshow({{0, kRed}})}, dest + QStringLiteral("/B/sub"), &flags);
    EXPECT_TRUE(under.startsWith(QStringLiteral("Export failed: ExportError(kind: folder")));
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_opener.opened.isEmpty());
}

TEST_F(ExportTest, PipelinePerformsStepsInOrderAndStopsWhereTold)
{
    // Big and small slides mixed, so drawing finishes out of order.
    const auto big = makeSlide({0, kRed});
    // A tiktok slide has 2160 x 3840 = 8,294,400 pixels and a square one 240 x 240 = 57,600, so a
    // big slide is 144 times as much to draw.
    const auto small = makeSlide({0, kBlue});
    const auto fill = [&](ExportPipeline& pipeline, QStringList& log) {
        for (int i = 0; i < 24; ++i) {
            // The action goes in ahead of the slide with the same index, so the sequence starts
            // action0, 0, 1 and reaches action6 just before 6. The lambda copies i because it runs
            // later, when the loop is over, but refers to log, which must outlive the run.
            if (i % 6 == 0)
                pipeline.addAction([&log, i] {
                    log << QStringLiteral("action%1").arg(i);
                    return true;
                });
            const bool isBig = i % 3 == 0;
            // The file path is just the index. No file is written, as the writers below only log
            // the path.
            pipeline.addSlide(SlideExporter::makeJob(isBig ? *big : *small,
                                                     isBig ? AspectRatio::tiktok : AspectRatio::square,
                                                     QString::number(i)));
        }
    };

    QStringList log, expected;
    // The writer's return value steers the run: true goes on, false stops. An empty PNG would
    // therefore end this run early and show up as a failure.
    ExportPipeline all([&log](const SlideExportJob& job, const QByteArray& png) {
        log << job.filePath;
        return !png.isEmpty();
    });
    fill(all, log);
    EXPECT_TRUE(all.runBlocking());
    // Builds the order the steps were added in: 24 slides and the actions at 0, 6, 12 and 18, so
    // 28 entries.
    for (int i = 0; i < 24; ++i) {
        if (i % 6 == 0)
            expected << QStringLiteral("action%1").arg(i);
        expected << QString::number(i);
    }
    EXPECT_EQ(log, expected);

    // A writer that says stop at slide 7: nothing after it, not even an action.
    log.clear();
    // completed starts as true, so the false expected below can come only from the callback.
    bool finished = false, completed = true;
    ExportPipeline stopping([&log](const SlideExportJob& job, const QByteArray&) {
        log << job.filePath;
        return job.filePath != QLatin1String("7");
    });
    fill(stopping, log);
    stopping.start([&](bool c) {
        completed = c;
        finished = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_FALSE(completed);
    // "7" has index 9 in expected (action0, 0 to 5, action6, 6, 7), so the first 10 entries
    // remain. Slide 7 is among them because the writer logs it before it refuses.
    EXPECT_EQ(log, expected.mid(0, expected.indexOf(QStringLiteral("7")) + 1));
}

TEST_F(ExportTest, BatchFolderIsAlwaysOneNewFolderInsideTheDestination)
{
    struct Case {
        std::optional<QString> batchName;
        QString folder;
    };
    // Slashes become dashes and NUL characters are dropped; a result that is empty, "." or ".."
    // then gives way to Unknown Batch. A name of just a NUL is empty after the drop and falls back
    // as well, while "..." is an ordinary name and stays.
    const Case cases[] = {
        {std::nullopt, "Unknown Batch"},
        {QStringLiteral("Batch 1/2/26, 9:05"), "Batch 1-2-26, 9:05"},
        {QStringLiteral("../up"), "..-up"},
        {QStringLiteral(".."), "Unknown Batch"},
        {QStringLiteral("."), "Unknown Batch"},
        {QString(), "Unknown Batch"},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), "ab"},
        {QString(QChar(u'\0')), "Unknown Batch"},
        {QStringLiteral("..."), "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batchName.value_or("<none>").toStdString());
        EXPECT_EQ(BulkExporter::batchFolderName(*makeSlideshow({}, AspectRatio::square, c.batchName)), c.folder);
    }

    // The destination sits one level down so that its parent can be listed. Used as it stands, the
    // batch name ".." would put Slideshow_1 into "pick", beside "dest".
    const QString dest = path(QStringLiteral("pick/dest"));
    runBatch({makeSlideshow({{0, kRed}}, AspectRatio::square, QStringLiteral(".."))}, dest);
    EXPECT_EQ(filesIn(path(QStringLiteral("pick"))), QStringList{"dest"});
    EXPECT_EQ(probe(dest + QStringLiteral("/Unknown Batch/Slideshow_1/Slide_1.png")), kRed);
}

} // namespace
} // namespace fw
