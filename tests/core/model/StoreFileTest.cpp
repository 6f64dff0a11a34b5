/*
 * Exercises a store file from outside. Slideshows go in through ModelContext, plain SQL values
 * come back through SqliteDatabase, and the refusal tests compare the file's bytes before and
 * after a failed open. The migration test calls RecordStore directly so that it can pass its own
 * list of steps. Where the file is looked at next, contexts and stores live in inner scopes or
 * helpers, because their data must be written out and closed by then.
 */
#include "core/model/ModelContext.h"
#include "core/model/RecordStore.h"
#include "core/model/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fw {
namespace {

// The store file itself: schema versions and migration, damaged files, and
// what is written (or not) when a file is refused.
class StoreFileTest : public ::testing::Test {
protected:
    QString storePath() const { return m_dir.filePath("Framewright.store"); }
    QByteArray bytes() const
    {
        QFile f(storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Three slideshows of five slides and a preset, written and closed.
    void writeStore()
    {
        QString error;
        auto ctx = ModelContext::open(storePath(), &error);
        ASSERT_TRUE(ctx) << error.toStdString();
        for (int n = 0; n < 3; ++n) {
            std::vector<std::shared_ptr<Slide>> slides;
            for (int i = 0; i < 5; ++i) {
                auto s = std::make_shared<Slide>(QUuid::createUuid());
                s->setText(QStringLiteral("%1-%2 ").arg(n).arg(i).repeated(40));
                s->setOrder(i);
                slides.push_back(s);
            }
            // The batch name repeats n, the first number in the slides' texts. The migration test
            // uses it to work out which texts to expect, without relying on the order of the
            // loaded slideshows.
            ctx->insert(Slideshow::create(slides, AspectRatio::square, std::nullopt, QString::number(n)));
        }
        auto preset = SlidePreset::create(*ctx->fetch<Slide>().front(), QStringLiteral("Kept"));
        // Nothing here calls save(); the records must reach the file by the time ctx goes out of
        // scope below.
        ctx->insert(preset);
    }
    // Runs one statement and gives the first column of its first row, or -1 when the statement is
    // invalid or yields no row. It opens the file with SqliteDatabase, so no migration list comes
    // into play and the version read is the one stored.
    std::int64_t pragma(const char* sql) const
    {
        QString error;
        auto db = SqliteDatabase::open(storePath(), &error);
        auto st = db->prepare(sql);
        return st.isValid() && st.step() ? st.int64(0) : -1;
    }
    QTemporaryDir m_dir;
};

TEST_F(StoreFileTest, LaterMigrationStepOpensAnOlderStoreWholeAndANewerStoreIsRefusedUntouched)
{
    writeStore();
    const int present = RecordStore::schemaVersion(RecordStore::migrations());
    ASSERT_EQ(pragma("PRAGMA user_version"), present);

    // A program one schema step ahead of this one.
    auto later = RecordStore::migrations();
    // SQLite accepts a NOT NULL column on an existing table only with a default that isn't null;
    // the 15 slides already stored then read 'none'.
    later.push_back({present + 1, R"(ALTER TABLE "Slide" ADD COLUMN "note" TEXT NOT NULL DEFAULT 'none';)"});

    // A step that fails leaves the store as it was: steps and load are one transaction.
    auto broken = later;
    // The good step to present + 1 runs first, so the failure here must also undo a step that had
    // succeeded.
    broken.push_back({present + 2, R"(ALTER TABLE "Nowhere" ADD COLUMN "x" TEXT;)"});
    const QByteArray before = bytes();
    QString error;
    RecordStore::Loaded loaded;
    EXPECT_FALSE(RecordStore::open(storePath(), &loaded, &error, broken));
    EXPECT_TRUE(error.contains("Nowhere")) << error.toStdString();
    EXPECT_EQ(bytes(), before);

    {
        auto store = RecordStore::open(storePath(), &loaded, &error, later);
        ASSERT_TRUE(store) << error.toStdString();
    }
    EXPECT_EQ(pragma("PRAGMA user_version"), present + 1);
    EXPECT_EQ(pragma(R"(SELECT count(*) FROM "Slide" WHERE "note"='none')"), 15);
    const auto& shows = loaded.records[int(RecordType::Slideshow)];
    ASSERT_EQ(shows.size(), 3u);
    for (const auto& record : shows) {
        const auto& show = static_cast<const Slideshow&>(*record);
        EXPECT_EQ(show.aspectRatio(), AspectRatio::square);
        const auto slides = show.sortedSlides();
        ASSERT_EQ(slides.size(), 5u);
        EXPECT_EQ(slides[4]->text(), QStringLiteral("%1-4 ").arg(*show.batchName()).repeated(40));
    }
    EXPECT_EQ(loaded.records[int(RecordType::Slide)].size(), 15u);
    ASSERT_EQ(loaded.records[int(RecordType::SlidePreset)].size(), 1u);
    EXPECT_EQ(static_cast<const SlidePreset&>(*loaded.records[int(RecordType::SlidePreset)][0]).name(), "Kept");

    // This program is now the older one: it refuses the store and writes nothing.
    const QByteArray migrated = bytes();
    EXPECT_FALSE(ModelContext::open(storePath(), &error));
    EXPECT_EQ(error, QStringLiteral("the store was written by a newer version of Framewright"));
    EXPECT_EQ(bytes(), migrated);
}

TEST_F(StoreFileTest, DamagedTablePageIsRefusedWithSqlitesReasonAndLeftUntouched)
{
    writeStore();
    const std::int64_t pageSize = pragma("PRAGMA page_size");
    const std::int64_t root = pragma(R"(SELECT "rootpage" FROM sqlite_master WHERE "name"='Slide')");
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(root, 1);
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page n starts at (n - 1) × page size: with 4096-byte
        // pages, root 5 begins at byte 16384. Page 1, which holds the file header and the schema
        // table, stays intact, so the damage shows up only when the Slide table itself is read.
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(int(pageSize), char(0xA5))), pageSize);
    }
    const QByteArray damaged = bytes();

    QString error;
    EXPECT_FALSE(ModelContext::open(storePath(), &error)) << "a store with slides missing must not open";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytes(), damaged);
    EXPECT_FALSE(QFile::exists(storePath() + "-journal"));
}

TEST_F(StoreFileTest, MemoryStoreMakesNoFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    QString error;
    auto ctx = ModelContext::open(QStringLiteral(":memory:"), &error);
    // Restored before the assertion: a failing ASSERT leaves the function at once, and later tests
    // would otherwise run in a folder that is deleted with the fixture.
    QDir::setCurrent(previous);
    ASSERT_TRUE(ctx) << error.toStdString();
    ctx->insert(Collection::create(QStringLiteral("only in memory")));
    EXPECT_TRUE(ctx->save());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A store made new holds the described schema, whose defaults are a new
// record's values: a row that names only its text loads as a new slide.
TEST_F(StoreFileTest, SchemaDefaultsAreANewSlidesValues)
{
    {
        QString error;
        auto ctx = ModelContext::open(storePath(), &error);
        ASSERT_TRUE(ctx) << error.toStdString();
        ctx->insert(Slideshow::create({}, AspectRatio::tiktok));
    }
    {
        QString error;
        auto db = SqliteDatabase::open(storePath(), &error);
        // The columns left out, such as subtitle, style and order, are filled by SQLite from the
        // schema's defaults. Going through ModelContext would write the values of a Slide object
        // instead and prove nothing about them.
        ASSERT_TRUE(db->exec(R"(INSERT INTO "Slide" ("pk","id","text","slideshow") VALUES (50,'X','bare',1);
                                INSERT INTO "Slideshow" ("pk","id","createdAt") VALUES (51,'Y',0);)"));
    }
    QString error;
    auto ctx = ModelContext::open(storePath(), &error);
    ASSERT_TRUE(ctx) << error.toStdString();
    const auto slides = ctx->fetch<Slide>();
    ASSERT_EQ(slides.size(), 1u);
    const Slide fresh{QUuid()};
    EXPECT_EQ(slides[0]->text(), "bare");
    EXPECT_EQ(slides[0]->subtitle(), fresh.subtitle());
    EXPECT_EQ(slides[0]->style(), fresh.style());
    EXPECT_EQ(slides[0]->order(), fresh.order());
    EXPECT_EQ(ctx->fetch<Slideshow>().back()->aspectRatio(), AspectRatio::tiktok);
}

} // namespace
} // namespace fw
