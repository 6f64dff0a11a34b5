/*
 * Exercises the record store from building records in memory to reading them back through a new
 * context on the same SQLite file. Inserting a record brings in the records it refers to, and
 * later property writes and removals update both related records and live queries. No test asks
 * for a save: changes are written at the end of an event loop turn or by the time the context is
 * destroyed. Tests that reopen a store therefore end the first context's scope before they open
 * the second. The last tests check that opening refuses a store in use, an unreadable file and a
 * database with other content.
 */
#include "core/model/ModelContext.h"
#include "core/model/SqliteDatabase.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace fw {
namespace {

class ModelContextTest : public ::testing::Test {
protected:
    // Nothing here creates the "store" folder. Tests using openStore rely on ModelContext::open to
    // make it, while those that place their own file there call mkpath first.
    QString storePath() const { return m_dir.filePath("store/Framewright.store"); }
    // The check is non-fatal because gtest's ASSERT macros need a function returning void. After a
    // failed opening the caller receives null.
    std::unique_ptr<ModelContext> openStore()
    {
        QString error;
        auto ctx = ModelContext::open(storePath(), &error);
        EXPECT_TRUE(ctx) << error.toStdString();
        return ctx;
    }
    static std::shared_ptr<Slide> plainSlide(const QString& text, qint64 order)
    {
        auto s = std::make_shared<Slide>(QUuid::createUuid());
        s->setText(text);
        s->setOrder(order);
        return s;
    }
    // gtest builds a new fixture for each test, so each starts with an empty directory that is
    // removed afterwards.
    QTemporaryDir m_dir;
};

TEST_F(ModelContextTest, SlideDefaults)
{
    const Slide s(QUuid::createUuid());
    EXPECT_EQ(s.subtitle(), "");
    EXPECT_EQ(s.textStyle(), TextStyle::classic);
    EXPECT_EQ(s.textX(), 0.5);
    EXPECT_EQ(s.textY(), 0.5);
    EXPECT_EQ(s.textScale(), 1.0);
    EXPECT_EQ(s.subtitleX(), 0.5);
    EXPECT_EQ(s.subtitleY(), 0.8);
    EXPECT_EQ(s.subtitleScale(), 1.0);
    EXPECT_EQ(s.order(), 0);
    EXPECT_EQ(s.boxColorHex(), "FFFFFF");
    EXPECT_FALSE(s.imageFilename());
    EXPECT_EQ(Slideshow(QUuid::createUuid()).aspectRatio(), AspectRatio::tiktok);
}

TEST_F(ModelContextTest, EnumerationsConvertOnlyFromExactRawValues)
{
    EXPECT_EQ(AspectRatios::fromRawValue("9:16"), AspectRatio::tiktok);
    EXPECT_EQ(AspectRatios::fromRawValue("4:5"), AspectRatio::instagram);
    EXPECT_EQ(AspectRatios::fromRawValue("1:1"), AspectRatio::square);
    // Input is neither trimmed nor matched against display names, so a trailing blank is enough to
    // be refused.
    EXPECT_FALSE(AspectRatios::fromRawValue("9:16 "));
    EXPECT_FALSE(AspectRatios::fromRawValue("TikTok (9:16)"));
    EXPECT_EQ(AspectRatios::displayName(AspectRatio::instagram), "Instagram (4:5)");
    // Looping over allCases covers a style added there later without a change to this test.
    for (TextStyle s : TextStyles::allCases)
        EXPECT_EQ(TextStyles::fromRawValue(TextStyles::rawValue(s)), s);
    EXPECT_FALSE(TextStyles::fromRawValue("Classic"));
}

TEST_F(ModelContextTest, EveryFieldAndRelationshipSurvivesReopening)
{
    // Declared outside the inner scope so that the id can be compared after reopening.
    QUuid batch = QUuid::createUuid();
    {
        // This context must be gone before the second opening, because a store that is held
        // refuses another context. Nothing in the block runs the event loop, so the records have
        // to reach the file without the end-of-turn autosave.
        auto ctx = openStore();
        auto collection = Collection::create("Trips");
        auto asset = Asset::create("A.jpg", "beach.jpg", collection);
        auto loose = Asset::create("B.png", "loose.png");
        auto s1 = plainSlide("first\nline", 1);
        s1->setSubtitle("sub");
        s1->setTextStyle(TextStyle::neon);
        s1->setTextX(0.1);
        s1->setTextY(0.2);
        s1->setTextScale(1.5);
        s1->setSubtitleX(0.3);
        s1->setSubtitleY(0.9);
        s1->setSubtitleScale(0.75);
        s1->setBoxColorHex("FF000080");
        s1->setImageFilename(QString("copy.jpg"));
        s1->setAsset(asset);
        auto s0 = plainSlide("zero", 0);
        // The slides are passed with order 1 before order 0, so the stored sequence and the sorted
        // sequence differ and can be told apart below.
        auto show = Slideshow::create({s1, s0}, AspectRatio::square, batch, QString("Batch X"));
        show->setCollection(collection);
        // Stores a missing aspect ratio, which must come back as missing and not as the default.
        auto bare = Slideshow::create({}, std::nullopt);
        // Inserting the show also brings in its slides, the asset of s1 and the collection. The
        // bare show and the loose asset have no record referring to them, so they need their own
        // inserts.
        ctx->insert(show);
        ctx->insert(bare);
        ctx->insert(loose);
        auto preset = SlidePreset::create(*s1, "Neon");
        ctx->insert(preset);
        ctx->insert(ContentTemplate::create("T", "{\"slides\":[]}"));
        EXPECT_EQ(ctx->fetch<Collection>().size(), 1u) << "referenced records are inserted too";
        EXPECT_EQ(ctx->fetch<Asset>().size(), 2u);
        EXPECT_EQ(ctx->fetch<Slide>().size(), 2u);
    }
    auto ctx = openStore();
    ASSERT_EQ(ctx->fetch<Slideshow>().size(), 2u);
    // Without a sort, the fetch returns records in the order they were inserted: the full show
    // first, then the bare one.
    auto show = ctx->fetch<Slideshow>()[0];
    EXPECT_EQ(show->aspectRatio(), AspectRatio::square);
    EXPECT_EQ(show->batchId(), batch);
    EXPECT_EQ(show->batchName(), QString("Batch X"));
    EXPECT_TRUE(show->createdAt().isValid());
    auto bare = ctx->fetch<Slideshow>()[1];
    EXPECT_FALSE(bare->aspectRatio());
    // The fallback is applied on reading; aspectRatio() itself stays empty.
    EXPECT_EQ(bare->effectiveAspectRatio(), AspectRatio::tiktok);
    EXPECT_FALSE(bare->batchId());
    EXPECT_FALSE(bare->batchName());

    ASSERT_EQ(show->slides().size(), 2u);
    EXPECT_EQ(show->slides()[0]->text(), "first\nline") << "stored sequence kept";
    EXPECT_EQ(show->sortedSlides()[0]->text(), "zero");
    auto s1 = show->slides()[0];
    EXPECT_EQ(s1->subtitle(), "sub");
    EXPECT_EQ(s1->textStyle(), TextStyle::neon);
    // Exact comparison requires the store to keep the whole double. A value written with shortened
    // digits would fail here.
    EXPECT_EQ(s1->textX(), 0.1);
    EXPECT_EQ(s1->textY(), 0.2);
    EXPECT_EQ(s1->textScale(), 1.5);
    EXPECT_EQ(s1->subtitleX(), 0.3);
    EXPECT_EQ(s1->subtitleY(), 0.9);
    EXPECT_EQ(s1->subtitleScale(), 0.75);
    EXPECT_EQ(s1->order(), 1);
    EXPECT_EQ(s1->boxColorHex(), "FF000080");
    EXPECT_EQ(s1->imageFilename(), QString("copy.jpg"));
    ASSERT_TRUE(s1->asset());
    EXPECT_FALSE(show->slides()[1]->asset());
    EXPECT_FALSE(show->slides()[1]->imageFilename());

    auto collection = ctx->fetch<Collection>()[0];
    EXPECT_EQ(collection->name(), "Trips");
    // Comparing shared pointers compares addresses, so the collection reached through the asset
    // must be the very object that fetch returns. With two copies, a write to one would not show
    // in the other.
    EXPECT_EQ(s1->asset()->collection(), collection) << "one object per stored record";
    EXPECT_EQ(s1->asset()->filename(), "A.jpg");
    EXPECT_EQ(s1->asset()->name(), "beach.jpg");
    // The links were set from the asset and the show; these lists are the other end of the same
    // relationships.
    ASSERT_EQ(collection->assets().size(), 1u);
    EXPECT_EQ(collection->assets()[0], s1->asset());
    ASSERT_EQ(collection->slideshows().size(), 1u);
    EXPECT_EQ(collection->slideshows()[0], show);

    auto preset = ctx->fetch<SlidePreset>().at(0);
    EXPECT_EQ(preset->name(), "Neon");
    EXPECT_EQ(preset->textStyle(), TextStyle::neon);
    EXPECT_EQ(preset->subtitleScale(), 0.75);
    EXPECT_EQ(preset->boxColorHex(), "FF000080");
    auto tmpl = ctx->fetch<ContentTemplate>().at(0);
    EXPECT_EQ(tmpl->name(), "T");
    EXPECT_EQ(tmpl->content(), "{\"slides\":[]}");
}

TEST_F(ModelContextTest, DeleteRulesHoldAndPersist)
{
    {
        auto ctx = openStore();
        auto collection = Collection::create("C");
        auto asset = Asset::create("a.jpg", "a.jpg", collection);
        auto keep = Asset::create("k.jpg", "k.jpg", collection);
        auto slide = plainSlide("x", 0);
        slide->setAsset(asset);
        auto show = Slideshow::create({slide, plainSlide("y", 1)}, AspectRatio::tiktok);
        show->setCollection(collection);
        auto other = Slideshow::create({plainSlide("z", 0)}, AspectRatio::tiktok);
        ctx->insert(show);
        ctx->insert(other);
        ctx->insert(keep);

        ctx->remove(asset); // nullify the slide's asset and leave the collection
        // Relationships change in memory as soon as remove returns, before anything is saved.
        EXPECT_FALSE(slide->asset());
        EXPECT_TRUE(asset->isDeleted());
        EXPECT_EQ(collection->assets(), std::vector<std::shared_ptr<Asset>>{keep});

        ctx->remove(collection); // nullify members
        EXPECT_FALSE(keep->collection());
        EXPECT_FALSE(show->collection());
        // Removing a collection clears its members' links but does not delete the members, so keep
        // is still stored.
        EXPECT_EQ(ctx->fetch<Asset>().size(), 1u);

        ctx->remove(other); // cascade its slide
        // Three slides were inserted, and the one belonging to the removed slideshow went with it,
        // leaving x and y.
        EXPECT_EQ(ctx->fetch<Slide>().size(), 2u);
        EXPECT_EQ(other->slides().size(), 1u) << "a deleted record stays readable";
    }
    auto ctx = openStore();
    EXPECT_EQ(ctx->fetch<Collection>().size(), 0u);
    ASSERT_EQ(ctx->fetch<Asset>().size(), 1u);
    // The cleared link must be saved as well as the deletion. Otherwise this asset would still
    // refer to a collection that no longer exists.
    EXPECT_FALSE(ctx->fetch<Asset>()[0]->collection());
    ASSERT_EQ(ctx->fetch<Slideshow>().size(), 1u);
    auto show = ctx->fetch<Slideshow>()[0];
    EXPECT_FALSE(show->collection());
    ASSERT_EQ(show->slides().size(), 2u);
    EXPECT_FALSE(show->slides()[0]->asset());
    EXPECT_EQ(ctx->fetch<Slide>().size(), 2u);
    // The cascade must also work on records loaded from the file, not just on those created in
    // this session.
    ctx->remove(show);
    EXPECT_TRUE(ctx->fetch<Slide>().empty());
}

TEST_F(ModelContextTest, LiveQueriesFollowInsertDeleteAndWrites)
{
    auto ctx = ModelContext::inMemory();
    // The caller owns the returned query. Both queries are declared after the context, so they are
    // destroyed before it.
    std::unique_ptr<LiveQuery<Collection>> newestFirst(
        ctx->query<Collection>(sortBy(&Collection::name, SortDirection::Descending)));
    // The empty first argument means no sort; the predicate alone decides membership.
    std::unique_ptr<LiveQuery<Collection>> named(ctx->query<Collection>(
        {}, [](const Collection& c) { return c.name().startsWith('A'); }));
    QSignalSpy spy(newestFirst.get(), &LiveQueryBase::changed);

    auto a = Collection::create("A1");
    auto b = Collection::create("B1");
    ctx->insert(a);
    ctx->insert(b);
    // One report per insert, delivered during the call, since no event loop runs here.
    EXPECT_EQ(spy.count(), 2);
    ASSERT_EQ(newestFirst->results().size(), 2u);
    EXPECT_EQ(newestFirst->results()[0], b);
    EXPECT_EQ(named->results().size(), 1u);

    b->setName("A0"); // a property write re-sorts and re-filters
    EXPECT_EQ(spy.count(), 3);
    // In descending order A1 now comes before A0, and the renamed record also passes the filter
    // for names starting with A.
    EXPECT_EQ(newestFirst->results()[0], a);
    EXPECT_EQ(named->results().size(), 2u);

    b->setName("A0"); // writing the same value reports nothing
    EXPECT_EQ(spy.count(), 3);

    ctx->remove(a);
    EXPECT_EQ(spy.count(), 4);
    ASSERT_EQ(newestFirst->results().size(), 1u);
    EXPECT_EQ(newestFirst->results()[0], b);

    // Moving an asset reports on the collections too.
    auto asset = Asset::create("f", "n");
    ctx->insert(asset);
    // Counted after the insert, so that only reports caused by the move can raise the number. The
    // test requires at least one report, not an exact count.
    const int before = spy.count();
    asset->setCollection(b);
    EXPECT_GT(spy.count(), before);
    EXPECT_EQ(b->assets().size(), 1u);
}

TEST_F(ModelContextTest, ChangesOfOneTurnAreSavedTogetherByThemselves)
{
    auto ctx = openStore();
    ctx->insert(Slideshow::create({plainSlide("a", 0), plainSlide("b", 1)}, AspectRatio::tiktok));
    EXPECT_TRUE(ctx->hasPendingChanges());
    // QTRY_VERIFY runs the event loop while it waits, which gives the autosave its chance to
    // happen.
    QTRY_VERIFY(!ctx->hasPendingChanges()); // autosave at the end of the turn

    // While this context holds the store, a second opening is refused.
    QString error;
    EXPECT_FALSE(ModelContext::open(storePath(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ModelContextTest, UnreadableStoreIsReportedAndLeftUntouched)
{
    QDir().mkpath(m_dir.filePath("store"));
    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite accepts an empty file as a new database, so the file needs content. These bytes lack
    // the header that a SQLite file starts with.
    const QByteArray junk(8192, 'x');
    f.write(junk);
    f.close();

    QString error;
    EXPECT_FALSE(ModelContext::open(storePath(), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A refused opening must leave the file byte for byte as it was, neither repaired nor
    // replaced.
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(ModelContextTest, ForeignDatabaseIsRefused)
{
    QDir().mkpath(m_dir.filePath("store"));
    {
        // The scope closes this connection before ModelContext opens the file, so the refusal
        // comes from the content and not from a lock.
        QString error;
        auto db = SqliteDatabase::open(storePath(), &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("CREATE TABLE other(x); INSERT INTO other VALUES (1);"));
    }
    QString error;
    EXPECT_FALSE(ModelContext::open(storePath(), &error));
    auto db = SqliteDatabase::open(storePath(), &error);
    // sqlite_master holds a row for each table, index, view and trigger. A count of 1 means that
    // just the table "other" exists, and any model table created before the refusal would raise
    // it.
    auto st = db->prepare("SELECT count(*) FROM sqlite_master");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), 1) << "nothing was added to the foreign file";
}

} // namespace
} // namespace fw
