#pragma once

#include "core/export/BulkExporter.h"
#include "core/export/ExportFolderOpener.h"
#include "core/model/ImageStorage.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "support/StdoutCapture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

// Slideshows of solid-colour slides in a temporary Documents folder, and a
// folder opener that records instead of opening.
namespace fw::test {


class RecordingOpener final : public ExportFolderOpener {
public:
    void openFolder(const QString& path) override { opened << path; }
    QStringList opened;
};

// A slide whose background is a solid colour, so a file's content tells
// which slide it came from. No text: the probed corner area stays clear.
struct TestSlide {
    qint64 order;
    QColor color;
};

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ImageStorage::setDocumentsFolderOverride(m_tmp.filePath(QStringLiteral("Documents")));
        QDir().mkpath(ImageStorage::slideshowsFolder());
        ExportFolderOpener::setCurrent(&m_opener);
    }
    void TearDown() override
    {
        ExportFolderOpener::setCurrent(nullptr);
        ImageStorage::setDocumentsFolderOverride(QString());
    }

    QString path(const QString& relative) const { return m_tmp.filePath(relative); }

    std::shared_ptr<Slide> makeSlide(const TestSlide& def)
    {
        auto slide = std::make_shared<Slide>(QUuid::createUuid());
        slide->setOrder(def.order);
        slide->setText(QString());
        const QString name = QStringLiteral("bg%1.png").arg(++m_imageCount);
        QImage image(45, 80, QImage::Format_RGB32);
        image.fill(def.color);
        EXPECT_TRUE(image.save(QDir(ImageStorage::slideshowsFolder()).filePath(name)));
        slide->setImageFilename(name);
        return slide;
    }

    std::shared_ptr<Slideshow> makeSlideshow(const std::vector<TestSlide>& defs,
                                             std::optional<AspectRatio> ratio = AspectRatio::square,
                                             std::optional<QString> batchName = std::nullopt)
    {
        std::vector<std::shared_ptr<Slide>> slides;
        for (const TestSlide& def : defs)
            slides.push_back(makeSlide(def));
        return Slideshow::create(std::move(slides), ratio, std::nullopt, std::move(batchName));
    }

    // The colour near the top-left of the frame: inside the rounded corner,
    // away from the centred texts.
    static QColor probe(const QString& file)
    {
        const QImage image(file);
        if (image.isNull())
            return QColor();
        return image.pixelColor(image.width() / 10, image.height() / 10);
    }

    // The files of a folder, names only, sorted.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Runs the batch export the way the gallery does and waits for its end.
    QString runBatch(const std::vector<std::shared_ptr<Slideshow>>& slideshows, const QString& destination,
                     std::vector<bool>* flags = nullptr)
    {
        test::StdoutCapture capture;
        bool finished = false;
        BulkExporter::runBatchExport(slideshows, destination, nullptr, [&](bool exporting) {
            if (flags)
                flags->push_back(exporting);
            finished = !exporting;
        });
        const bool ended = QTest::qWaitFor([&] { return finished; }, 30000);
        const QString printed = capture.take();
        EXPECT_TRUE(ended);
        return printed;
    }

    QTemporaryDir m_tmp;
    RecordingOpener m_opener;
    int m_imageCount = 0;
};

inline const QColor kRed(220, 20, 20), kGreen(20, 200, 40), kBlue(30, 40, 210), kYellow(230, 210, 30);

} // namespace fw::test
