/*
 * Tests the operations that join records with image files, and those that number slides and copy
 * styles. Importing copies a source file into the assets folder under a new UUID name and inserts
 * an Asset; creating a slide from that asset makes a second copy in the slideshows folder. Each
 * test uses an in-memory context and a documents folder redirected to a temporary directory, so
 * files and records can be checked side by side. Copy failures are printed to standard output,
 * which the tests capture. The style tests listen to the context's change signal to see which
 * properties were written.
 */
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "support/StdoutCapture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fw {
namespace {

// The name is an upper-case UUID without braces, then a dot, with the extension captured after it.
// The dot is required even when the extension is empty, as for "noextension".
const QRegularExpression kUuidName(
    QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(.*)$"));

class RecordOperationsTest : public ::testing::Test {
protected:
    // The override is static and outlives the fixture, so it must be set before any import and
    // cleared in TearDown. Otherwise later code in the process would keep using a path whose
    // directory has been deleted.
    void SetUp() override
    {
        ImageStorage::setDocumentsFolderOverride(m_docs.filePath("Documents"));
        m_ctx = ModelContext::inMemory();
    }
    void TearDown() override { ImageStorage::setDocumentsFolderOverride({}); }

    // The QFile is closed when the function returns, so the path names a completely written file.
    QString sourceFile(const QString& name, const QByteArray& bytes = "image-bytes")
    {
        const QString path = m_src.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Subfolders are left out, and a folder that does not exist gives an empty list.
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir m_docs;
    QTemporaryDir m_src;
    std::unique_ptr<ModelContext> m_ctx;
};

TEST_F(RecordOperationsTest, ImportKeepsExtensionCaseAndName)
{
    struct Case {
        QString file;
        QString extension;
    };
    // Only the part after the last dot counts as the extension, so "a.b.png" gives "png".
    for (const Case& c : {Case{"Holiday.JPG", "JPG"}, Case{"noextension", ""}, Case{"a.b.png", "png"}}) {
        importAsset(sourceFile(c.file), *m_ctx);
        // The context keeps the assets of earlier cases, so the one just imported is the last.
        const auto asset = m_ctx->fetch<Asset>().back();
        EXPECT_EQ(asset->name(), c.file);
        const auto match = kUuidName.match(asset->filename());
        ASSERT_TRUE(match.hasMatch()) << asset->filename().toStdString();
        EXPECT_EQ(match.captured(1), c.extension);
        EXPECT_FALSE(asset->collection());
        // The record holds a bare file name, and the full path is built from the assets folder.
        EXPECT_EQ(asset->fileURL(), QDir(ImageStorage::assetsFolder()).filePath(asset->filename()));
        QFile copy(asset->fileURL());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "image-bytes");
    }
}

TEST_F(RecordOperationsTest, SameFileTwiceGivesTwoCopies)
{
    const QString file = sourceFile("same.png");
    importAsset(file, *m_ctx);
    importAsset(file, *m_ctx);
    const auto assets = m_ctx->fetch<Asset>();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_NE(assets[0]->filename(), assets[1]->filename());
    // Equal content is not merged: each import makes its own file and its own record.
    EXPECT_EQ(filesIn(ImageStorage::assetsFolder()).size(), 2);
}

TEST_F(RecordOperationsTest, RemovedAssetsFolderIsMadeAgain)
{
    importAsset(sourceFile("one.png"), *m_ctx);
    // This also deletes the copy of one.png but leaves its record, hence two assets and one file
    // at the end.
    ASSERT_TRUE(QDir(ImageStorage::documentsFolder()).removeRecursively());
    importAsset(sourceFile("two.png"), *m_ctx);
    EXPECT_EQ(m_ctx->fetch<Asset>().size(), 2u);
    EXPECT_EQ(filesIn(ImageStorage::assetsFolder()).size(), 1);
}

TEST_F(RecordOperationsTest, FailedImportPrintsAndInsertsNothing)
{
    test::StdoutCapture out;
    importAsset(m_src.filePath("missing.png"), *m_ctx);
    // Something that is not a folder where the folder should be.
    QDir(ImageStorage::assetsFolder()).removeRecursively();
    // An ordinary file at this path prevents the folder from being created, so the second import
    // fails although its source exists.
    QFile blocker(ImageStorage::assetsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    importAsset(sourceFile("good.png"), *m_ctx);
    const QString printed = out.take();
    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    // One line for the missing source and one for the blocked folder; both failures share the same
    // prefix.
    ASSERT_EQ(lines.size(), 2) << printed.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("Failed to copy asset: ")) << line.toStdString();
    EXPECT_TRUE(m_ctx->fetch<Asset>().empty());
}

TEST_F(RecordOperationsTest, SlideGetsItsOwnImageCopy)
{
    importAsset(sourceFile("pic.Jpeg"), *m_ctx);
    const auto asset = m_ctx->fetch<Asset>()[0];
    const auto slide = Slide::create(asset, "Hello", "", TextStyle::boxed, 3);
    EXPECT_EQ(slide->text(), "Hello");
    EXPECT_EQ(slide->textStyle(), TextStyle::boxed);
    EXPECT_EQ(slide->order(), 3);
    EXPECT_EQ(slide->asset(), asset);
    ASSERT_TRUE(slide->imageFilename());
    const auto match = kUuidName.match(*slide->imageFilename());
    ASSERT_TRUE(match.hasMatch());
    // The extension passes from the source through the asset to the slide's copy with its case
    // unchanged.
    EXPECT_EQ(match.captured(1), "Jpeg");
    // The slide has a file of its own in a different folder, so its image does not depend on the
    // asset's file staying in place.
    EXPECT_EQ(slide->imageURL(), QDir(ImageStorage::slideshowsFolder()).filePath(*slide->imageFilename()));
    EXPECT_TRUE(QFile::exists(*slide->imageURL()));
}

TEST_F(RecordOperationsTest, SlideWhoseAssetFileIsGoneFallsBackToTheAsset)
{
    importAsset(sourceFile("gone.png"), *m_ctx);
    const auto asset = m_ctx->fetch<Asset>()[0];
    // Removes the file but keeps the record, so the copy fails while the slide can still refer to
    // the asset.
    QFile::remove(asset->fileURL());
    test::StdoutCapture out;
    const auto slide = Slide::create(asset, "T", "S", TextStyle::classic, 0);
    EXPECT_TRUE(out.take().startsWith("Failed to copy slide image: "));
    EXPECT_FALSE(slide->imageFilename());
    // The fallback returns the asset's path without checking that the file exists; here it is
    // already gone.
    EXPECT_EQ(slide->imageURL(), asset->fileURL());

    // With neither an own image nor an asset there is no path to return.
    const Slide bare(QUuid::createUuid());
    EXPECT_FALSE(bare.imageURL());
}

// Slides are visited in sorted order, and one whose order is 0 receives its position. For 5,0,7,0
// the sorted orders are 0,0,5,7, so the zeros become 0 and 1 while 5 and 7 stay. Gaps are not
// closed.
TEST_F(RecordOperationsTest, NormalizeSlideOrderNumbersOnlyZeros)
{
    struct Case {
        std::vector<qint64> before;
        std::vector<qint64> after; // in stored sequence
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{0, 1, 2}, {0, 1, 2}},
        {{2, 0, 0}, {2, 0, 1}}, // sorted: 0,0,2 → the second zero sits at position 1
        {{5, 0, 7, 0}, {5, 0, 7, 1}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Slide>> slides;
        for (qint64 o : c.before) {
            slides.push_back(std::make_shared<Slide>(QUuid::createUuid()));
            slides.back()->setOrder(o);
        }
        auto show = Slideshow::create(slides, AspectRatio::tiktok);
        m_ctx->insert(show);
        show->normalizeSlideOrder();
        // Read in stored sequence, so each result lines up with the slide's place in before.
        std::vector<qint64> after;
        for (const auto& s : show->slides())
            after.push_back(s->order());
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(RecordOperationsTest, PresetCopiesAndAppliesExactlyTheStyleFields)
{
    // Each style value set here differs from a new slide's default. An equal value would be
    // reported as no change and be absent from the list of written properties below.
    Slide source(QUuid::createUuid());
    source.setTextX(0.1);
    source.setTextY(0.2);
    source.setSubtitleX(0.3);
    source.setSubtitleY(0.4);
    source.setTextScale(2.0);
    source.setSubtitleScale(0.5);
    source.setTextStyle(TextStyle::modern);
    source.setBoxColorHex("123456");
    const auto preset = SlidePreset::create(source, "Mine");
    EXPECT_EQ(preset->name(), "Mine");
    EXPECT_TRUE(preset->createdAt().isValid());

    auto target = std::make_shared<Slide>(QUuid::createUuid());
    target->setText("keep");
    target->setSubtitle("keep too");
    target->setOrder(4);
    target->setImageFilename(QString("img.png"));
    auto show = Slideshow::create({target}, AspectRatio::tiktok);
    m_ctx->insert(show);
    QList<QByteArray> written;
    // Connected after the insert, so the list holds just the writes made by apply.
    QObject::connect(m_ctx.get(), &ModelContext::changed,
                     [&](const ChangeEvent& e) { written.append(propertyName(e.property)); });
    target->apply(*preset);
    // The comparison also fixes the order in which the properties are written.
    EXPECT_EQ(written, (QList<QByteArray>{"textX", "textY", "subtitleX", "subtitleY", "textScale", "subtitleScale",
                                          "textStyle", "boxColorHex"}));
    EXPECT_EQ(target->textX(), 0.1);
    EXPECT_EQ(target->subtitleY(), 0.4);
    EXPECT_EQ(target->subtitleScale(), 0.5);
    EXPECT_EQ(target->textStyle(), TextStyle::modern);
    EXPECT_EQ(target->boxColorHex(), "123456");
    // Text, subtitle, order and image belong to the slide itself, so applying a preset must leave
    // them alone.
    EXPECT_EQ(target->text(), "keep");
    EXPECT_EQ(target->subtitle(), "keep too");
    EXPECT_EQ(target->order(), 4);
    EXPECT_EQ(target->imageFilename(), QString("img.png"));
}

// Observers and the canvas rely on a style write reporting only what changed.
TEST_F(RecordOperationsTest, ApplyingAStyleWritesOnlyTheFieldsThatDiffer)
{
    auto slide = std::make_shared<Slide>(QUuid::createUuid());
    m_ctx->insert(Slideshow::create({slide}, AspectRatio::tiktok));
    // This is a copy, so editing it leaves the slide unchanged until applyStyle.
    SlideStyle style = slide->style();
    style.subtitlePos.setY(0.3);
    style.boxColorHex = QStringLiteral("00FF00");
    QList<QByteArray> written;
    QObject::connect(m_ctx.get(), &ModelContext::changed,
                     [&](const ChangeEvent& e) { written.append(propertyName(e.property)); });
    slide->applyStyle(style);
    EXPECT_EQ(written, (QList<QByteArray>{"subtitleY", "boxColorHex"}));
    EXPECT_EQ(slide->style(), style);
    written.clear();
    // Every field now equals the slide's own value, so a second application must report nothing.
    slide->applyStyle(style);
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
} // namespace fw
