#include "core/export/BulkExporter.h"
#include "core/export/ExportFixture.h"
#include "core/export/ExportPipeline.h"
#include "core/export/SlideExporter.h"
#include "core/rendering/TextLayerCache.h"
#include "support/AllocationLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <map>

namespace fw {
namespace {

using namespace fw::test;

// PNG bytes of every slide of `slideshows`, keyed by "<show>/<slide>", drawn
// through one pipeline run with or without the text layer cache.
std::map<QString, QByteArray> exportBytes(const std::vector<std::shared_ptr<Slideshow>>& slideshows, bool cached,
                                          int* hits = nullptr)
{
    std::map<QString, QByteArray> files;
    ExportPipeline pipeline([&files](const SlideExportJob& job, const QByteArray& png) {
        files[job.filePath] = png;
        return true;
    });
    if (!cached)
        pipeline.setTextLayerCache(nullptr);
    int show = 0;
    for (const auto& slideshow : slideshows) {
        ++show;
        int n = 0;
        for (const auto& slide : slideshow->sortedSlides())
            pipeline.addSlide(SlideExporter::makeJob(*slide, slideshow->effectiveAspectRatio(),
                                                     QStringLiteral("%1/%2").arg(show).arg(++n)));
    }
    EXPECT_TRUE(pipeline.runBlocking());
    if (hits && pipeline.textLayerCache())
        *hits = pipeline.textLayerCache()->hits();
    return files;
}

TEST_F(ExportTest, CachedTextLayersGiveTheSameFilesByteForByte)
{
    // Three slideshows repeating the same texts in every style, over photos
    // and over the see-through placeholder, at 4:5 and 9:16.
    const TextStyle styles[] = {TextStyle::classic, TextStyle::boxed, TextStyle::modern, TextStyle::neon};
    std::vector<std::shared_ptr<Slideshow>> shows;
    for (int s = 0; s < 3; ++s) {
        std::vector<std::shared_ptr<Slide>> slides;
        for (int i = 0; i < 4; ++i) {
            auto slide = makeSlide({i, i % 2 ? kBlue : kYellow});
            slide->setText(QStringLiteral("Same text %1 \U0001F680\nsecond line").arg(i));
            slide->setSubtitle(i == 3 ? QString() : QStringLiteral("Subtitle"));
            slide->setTextStyle(styles[i]);
            slide->setBoxColorHex(i == 1 ? QStringLiteral("FFFFFF") : QStringLiteral("1E1E1E"));
            if (i == 2)
                QFile::remove(*slide->imageURL()); // the placeholder under the text
            slides.push_back(slide);
        }
        shows.push_back(Slideshow::create(std::move(slides), s == 2 ? AspectRatio::tiktok : AspectRatio::instagram));
    }
    int hits = 0;
    const auto cached = exportBytes(shows, true, &hits);
    const auto fresh = exportBytes(shows, false);
    ASSERT_EQ(cached.size(), 12u);
    ASSERT_EQ(fresh.size(), 12u);
    for (const auto& [name, bytes] : fresh) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(cached.at(name) == bytes) << "cached text changed the file";
    }
    // The second 4:5 slideshow draws no text of its own.
    EXPECT_GE(hits, 7);
}

TEST_F(ExportTest, BatchNameLongerThanAFileNameIsCutAtAWholeCharacterAndWritten)
{
    // 64 rockets are 256 bytes in UTF-8; a family emoji is one character of several code points.
    const QString rockets = QString(QStringLiteral("\U0001F680")).repeated(64);
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString mixed = QStringLiteral("a").repeated(250) + family;
    struct Case {
        QString name;
        QString folder;
    };
    const Case cases[] = {
        {rockets, QString(QStringLiteral("\U0001F680")).repeated(63)},
        {mixed, QStringLiteral("a").repeated(250)}, // the whole family would pass 255 bytes
        {QStringLiteral("b").repeated(255), QStringLiteral("b").repeated(255)},
    };
    std::vector<std::shared_ptr<Slideshow>> shows;
    for (const Case& c : cases) {
        const QString folder = BulkExporter::batchFolderName(*makeSlideshow({}, AspectRatio::square, c.name));
        EXPECT_EQ(folder, c.folder);
        EXPECT_LE(QFile::encodeName(folder).size(), 255);
        shows.push_back(makeSlideshow({{0, kGreen}}, AspectRatio::square, c.name));
    }
    const QString dest = path(QStringLiteral("dest"));
    EXPECT_EQ(runBatch(shows, dest), QString());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(probe(QDir(dest).filePath(cases[i].folder + QStringLiteral("/Slideshow_%1/Slide_1.png").arg(i + 1))),
                  kGreen)
            << i;
}

TEST_F(ExportTest, TallImageNeedingItsFullWidthStillShowsInTheExport)
{
    // A long screenshot past the reader's limit on a frame as wide as it:
    // the export reads the band the frame shows instead of giving up.
    const auto slide = makeSlide({0, kBlue});
    QImage shot(240, 4000, QImage::Format_RGB32); // 3.8 MB decoded
    shot.fill(kGreen);
    const QString file = *slide->imageURL() + QStringLiteral(".jpg");
    ASSERT_TRUE(shot.save(file, "jpeg", 95));
    slide->setImageFilename(QFileInfo(file).fileName());
    const QString folder = path(QStringLiteral("out"));
    {
        const AllocationLimit limit(1);
        ASSERT_TRUE(SlideExporter::writeSlideImages(*Slideshow::create({slide}, AspectRatio::square), folder));
    }
    const QColor c = probe(folder + QStringLiteral("/Slide_1.png"));
    EXPECT_NEAR(c.green(), kGreen.green(), 6);
    EXPECT_NEAR(c.red(), kGreen.red(), 6);
}

} // namespace
} // namespace fw
