/*
 * Drives the slideshow generator from its settings to the stored slideshows, using an in-memory
 * model, a temporary documents folder and a local HTTP server that plays the AI service. Most
 * tests add assets, change settings and call the fixture's generate(), which starts a run, pumps
 * the event loop until the run reports its end and returns what was printed. Others call
 * createSlideshow directly, or start a run and step the event loop themselves to act while it is
 * under way. Random draws are scripted through a list shared with the fixture, so the chosen
 * images can be predicted.
 */
#include "TestHttpServer.h"
#include "core/generation/SlideJSONTools.h"
#include "core/generation/SlideshowGenerator.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "support/StdoutCapture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fw;
using fw::test::TestHttpServer;

namespace {

// A distinctive value, so that generate() can search everything a run prints for it and fail if
// the key shows up.
const QString kKey = QStringLiteral("sk-generator-SECRET-77");

// Texts are numbered from 1: a count of 2 gives M1 with S1 and M2 with S2. Tests compare slide i
// with number i + 1.
QString slidesJSON(int count)
{
    nlohmann::json slides = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        slides.push_back({{"main", "M" + std::to_string(i)}, {"subtitle", "S" + std::to_string(i)}});
    return QString::fromStdString(nlohmann::json{{"slides", slides}}.dump());
}

// The content field is a string that itself holds JSON, so the array is dumped once on its own and
// escaped again by the outer dump. Each variation must parse as JSON, or the helper throws; an
// empty list gives the content "[]".
QByteArray chatReply(const QStringList& variations)
{
    nlohmann::json array = nlohmann::json::array();
    for (const QString& v : variations)
        array.push_back(nlohmann::json::parse(v.toStdString()));
    const nlohmann::json reply = {{"choices", {{{"message", {{"content", array.dump()}}}}}}};
    return QByteArray::fromStdString(reply.dump());
}

// Gives each test its own model, folder, server and generator. Tests steer the image choice by
// filling picks, and read drawSizes to see how many draws were made and from how large a source.
class SlideshowGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_docs.isValid());
        // The override has to come before assetsFolder() is used, otherwise the test files would
        // be written to the user's real documents folder.
        ImageStorage::setDocumentsFolderOverride(m_docs.path());
        QDir().mkpath(ImageStorage::assetsFolder());
        context = ModelContext::inMemory();
        generator = std::make_unique<SlideshowGenerator>(*context);
        // Scripted draws: each call takes the next pick (modulo the source size).
        generator->setRandomIndex([this](std::size_t count) {
            // The size is recorded before the pick is looked up, so draw n, counted from 1, takes
            // picks[n % size]. The first draw therefore uses the second pick when there is more
            // than one. The final modulo keeps the index inside the source.
            drawSizes.push_back(count);
            return picks.empty() ? 0 : picks[drawSizes.size() % picks.size()] % count;
        });
        generator->openAIService().setBaseURL(server.baseURL());
        // Five seconds is well below the twenty that generate() waits, so a stalled transfer has
        // time to fail and end the run within the wait.
        generator->openAIService().setTransferTimeout(5000);
    }
    void TearDown() override
    {
        // The generator was built on a reference to the context, so it has to go first. Clearing
        // the override afterwards keeps the temporary folder from leaking into tests that run
        // later in the same process.
        generator.reset();
        context.reset();
        ImageStorage::setDocumentsFolderOverride(QString());
    }

    // The file holds the asset's name instead of image data, so a copy can be traced to its source
    // by reading it. It is written and closed before the asset is inserted, so no asset is seen
    // without its file.
    std::shared_ptr<Asset> addAsset(const QString& name, std::shared_ptr<Collection> collection = {})
    {
        const QString filename = name + QStringLiteral(".png");
        QFile file(QDir(ImageStorage::assetsFolder()).filePath(filename));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        file.close();
        auto asset = Asset::create(filename, name, std::move(collection));
        context->insert(asset);
        return asset;
    }

    // Presses Generate and waits for the run to end; returns what it printed.
    QString generate()
    {
        fw::test::StdoutCapture capture;
        // The spy must exist before the run starts. The first signal announces the start and the
        // second the end, and a run that makes nothing has to send both too, or the wait below
        // times out.
        QSignalSpy spy(generator.get(), &SlideshowGenerator::isGeneratingChanged);
        generator->generateSlideshows();
        // Sampled before the event loop gets a turn, to prove that the call only schedules the
        // run. The value is checked later, once the capture has ended.
        const qsizetype signalsAtOnce = spy.count();
        const bool ended = QTest::qWaitFor([&] { return spy.count() >= 2; }, 20000);
        // GoogleTest writes failures to stdout, so the capture is taken before the first
        // expectation. Otherwise a failure message would be swallowed and mixed into the returned
        // text.
        const QString printed = capture.take();
        EXPECT_EQ(signalsAtOnce, 0) << "the run starts on a later turn";
        EXPECT_TRUE(ended);
        // value() returns a default for an index that is out of range, so a missing signal shows
        // up as a failed comparison instead of a crash.
        EXPECT_EQ(spy.value(0).value(0).toBool(), true);
        EXPECT_EQ(spy.value(1).value(0).toBool(), false);
        EXPECT_FALSE(generator->isGenerating());
        EXPECT_FALSE(printed.contains(kKey)) << "the API key was printed";
        return printed;
    }

    // Tests index this list as creation order, with the newest slideshow last.
    std::vector<std::shared_ptr<Slideshow>> slideshows() const { return context->fetch<Slideshow>(); }

    void useAi(int bulk)
    {
        generator->setAiMode(true);
        generator->setOpenAiApiKey(kKey);
        generator->setBulkCount(bulk);
    }

    // Declared first and so destroyed last: the folder and its files outlive the members that may
    // still use them.
    QTemporaryDir m_docs;
    TestHttpServer server;
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<SlideshowGenerator> generator;
    // Left empty, every draw gives index 0, the first asset of the source.
    std::vector<std::size_t> picks;
    std::vector<std::size_t> drawSizes;
};

} // namespace

TEST_F(SlideshowGeneratorTest, InitialSettings)
{
    // The exact lengths and the space before the line break checked below pin these texts to the
    // character, so an edit that looks harmless on screen still fails here.
    EXPECT_EQ(SlideshowGenerator::defaultTextInput().size(), 89);
    EXPECT_EQ(SlideshowGenerator::defaultPrompt().size(), 122);
    EXPECT_EQ(generator->textInput(), SlideshowGenerator::defaultTextInput());
    EXPECT_EQ(generator->customPrompt(), SlideshowGenerator::defaultPrompt());
    EXPECT_TRUE(isValidSlideJSON(generator->textInput()));
    EXPECT_TRUE(SlideshowGenerator::defaultTextInput().contains(QStringLiteral("\"Main Text\", \n")));
    EXPECT_EQ(generator->slideCount(), 5);
    EXPECT_EQ(generator->bulkCount(), 1);
    EXPECT_EQ(generator->boxColor(), QColor(Qt::black));
    EXPECT_EQ(generator->templateSubtitlePos(), QPointF(0.5, 0.8));
    EXPECT_FALSE(generator->isAiMode());
    EXPECT_TRUE(generator->batchName().isEmpty());
    EXPECT_TRUE(generator->openAiApiKey().isEmpty());
    EXPECT_EQ(generator->selectedCollection(), nullptr);
}

TEST_F(SlideshowGeneratorTest, DefaultsMakeOneSlideshowOfOneSlide)
{
    const auto asset = addAsset(QStringLiteral("a"));
    EXPECT_EQ(generate(), QString());

    const auto shows = slideshows();
    ASSERT_EQ(shows.size(), 1u);
    const auto& show = shows.front();
    EXPECT_EQ(show->aspectRatio(), AspectRatio::tiktok);
    EXPECT_EQ(show->collection(), nullptr);
    EXPECT_TRUE(show->batchId().has_value());
    ASSERT_TRUE(show->batchName().has_value());
    EXPECT_TRUE(show->batchName()->startsWith(QStringLiteral("Batch "))) << show->batchName()->toStdString();
    ASSERT_EQ(show->slides().size(), 1u);
    const auto& slide = show->slides().front();
    EXPECT_EQ(slide->text(), QStringLiteral("Main Text"));
    EXPECT_EQ(slide->subtitle(), QStringLiteral("Subtext"));
    EXPECT_EQ(slide->textStyle(), TextStyle::classic);
    EXPECT_EQ(slide->order(), 0);
    EXPECT_EQ(slide->textX(), 0.5);
    EXPECT_EQ(slide->textY(), 0.5);
    EXPECT_EQ(slide->subtitleX(), 0.5);
    // Exact comparison of doubles works here because the position is only stored and read back,
    // never computed.
    EXPECT_EQ(slide->subtitleY(), 0.8);
    EXPECT_EQ(slide->textScale(), 1.0);
    EXPECT_EQ(slide->subtitleScale(), 1.0);
    EXPECT_EQ(slide->boxColorHex(), QStringLiteral("000000"));
    EXPECT_EQ(slide->asset(), asset);
    ASSERT_TRUE(slide->imageFilename().has_value());
    // The slide refers to its own image file. Its content is the letter addAsset wrote, which
    // shows that the picture came from the chosen asset.
    QFile copy(*slide->imageURL());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "a");
}

// The default name is a numeric date and a short time, whatever the locale;
// the C locale's own short forms would spell the month and add seconds.
TEST_F(SlideshowGeneratorTest, DefaultBatchNameIsNumericInEveryLocale)
{
    addAsset(QStringLiteral("a"));
    // A default-constructed QLocale is the current default, kept so that the loop's changes can be
    // undone at the end.
    const QLocale saved;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // The clock may pass into a new minute during the run, so the name is accepted if it
        // matches the time on either side of it.
        const QDateTime before = QDateTime::currentDateTime();
        generate();
        const QDateTime after = QDateTime::currentDateTime();
        const auto shows = slideshows();
        ASSERT_FALSE(shows.empty());
        const QString name = shows.back()->batchName().value_or(QString());
        // Matches a digit, a colon, two digits, a colon and two digits: 14:05:09 would be caught,
        // while 14:05 passes.
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral(R"(\d:\d\d:\d\d)")))) << name.toStdString();
        for (const QDateTime& moment : {before, after})
            EXPECT_FALSE(name.contains(locale.monthName(moment.date().month(), QLocale::ShortFormat), Qt::CaseInsensitive))
                << name.toStdString();
        if (locale.language() == QLocale::C) {
            EXPECT_THAT(name.toStdString(), ::testing::AnyOf(("Batch " + before.toString("yyyy-MM-dd HH:mm")).toStdString(),
                                                             ("Batch " + after.toString("yyyy-MM-dd HH:mm")).toStdString()));
        }
        // Removed so that the next locale starts from an empty list and cannot pass by reading
        // this round's name.
        context->remove(shows.back());
    }
    QLocale::setDefault(saved);
}

TEST_F(SlideshowGeneratorTest, BulkCountMakesOneBatchWithFreshDraws)
{
    std::vector<std::shared_ptr<Asset>> assets;
    for (const char* name : {"a", "b", "c"})
        assets.push_back(addAsset(QString::fromLatin1(name)));
    generator->setTextInput(slidesJSON(2));
    // The count is given as a fraction, and 3.9 must make three slideshows: it is cut, not
    // rounded.
    generator->setBulkCount(3.9);
    // By the draw rule of the fixture, the six draws take 1, 2, 2, 1, 0, 1. The slideshows
    // therefore get the assets b and c, then c and b, then a and b.
    picks = {0, 1, 2, 2, 1};
    generate();

    const auto shows = slideshows();
    ASSERT_EQ(shows.size(), 3u);
    // Every draw sees all three assets, so an image already used is not taken out of the source
    // and may appear again.
    ASSERT_EQ(drawSizes, std::vector<std::size_t>(6, 3)) << "one draw per slide, from the whole source";
    for (std::size_t s = 0; s < shows.size(); ++s) {
        EXPECT_EQ(shows[s]->batchId(), shows[0]->batchId());
        EXPECT_EQ(shows[s]->batchName(), shows[0]->batchName());
        ASSERT_EQ(shows[s]->slides().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& slide = shows[s]->slides()[i];
            EXPECT_EQ(slide->text(), QStringLiteral("M%1").arg(i + 1));
            // Repeats the fixture's counting, where the first slide of the first slideshow is draw
            // 1, not 0.
            const std::size_t draw = s * 2 + i + 1;
            EXPECT_EQ(slide->asset(), assets[picks[draw % picks.size()]]) << "slideshow " << s << " slide " << i;
        }
    }
}

TEST_F(SlideshowGeneratorTest, CreateSlideshowTakesFirstFiveWithPageSettings)
{
    addAsset(QStringLiteral("a"));
    generator->setSelectedStyle(TextStyle::boxed);
    generator->setSelectedAspectRatio(AspectRatio::square);
    generator->setTemplateTextPos({0.2, 0.3});
    generator->setTemplateTextScale(1.5);
    generator->setTemplateSubtitlePos({0.6, 0.9});
    generator->setTemplateSubtitleScale(0.7);
    const QUuid batch = QUuid::createUuid();
    // Called directly, this works at once without a run. Colour, batch and name come in as
    // arguments, while style, aspect ratio, positions and scales are taken from the generator's
    // settings. Of the seven slides given, the last two are dropped.
    generator->createSlideshow(slidesJSON(7), QStringLiteral("FFFFFF"), batch, QStringLiteral("B"));
    generator->createSlideshow(QStringLiteral("first\n\n  second \nthird"), QStringLiteral("12345680"), batch,
                               QStringLiteral("B"));

    const auto shows = slideshows();
    ASSERT_EQ(shows.size(), 2u);
    ASSERT_EQ(shows[0]->slides().size(), 5u);
    for (qint64 i = 0; i < 5; ++i) {
        const auto& slide = shows[0]->slides()[std::size_t(i)];
        EXPECT_EQ(slide->order(), i);
        EXPECT_EQ(slide->text(), QStringLiteral("M%1").arg(i + 1));
        EXPECT_EQ(slide->subtitle(), QStringLiteral("S%1").arg(i + 1));
        EXPECT_EQ(slide->textStyle(), TextStyle::boxed);
        EXPECT_EQ(slide->textX(), 0.2);
        EXPECT_EQ(slide->textY(), 0.3);
        EXPECT_EQ(slide->textScale(), 1.5);
        EXPECT_EQ(slide->subtitleX(), 0.6);
        EXPECT_EQ(slide->subtitleY(), 0.9);
        EXPECT_EQ(slide->subtitleScale(), 0.7);
        EXPECT_EQ(slide->boxColorHex(), QStringLiteral("FFFFFF"));
    }
    EXPECT_EQ(shows[0]->aspectRatio(), AspectRatio::square);
    EXPECT_EQ(shows[0]->batchId(), batch);

    std::vector<std::pair<QString, QString>> plain;
    for (const auto& slide : shows[1]->slides())
        plain.emplace_back(slide->text(), slide->subtitle());
    EXPECT_EQ(plain, (std::vector<std::pair<QString, QString>>{{"first", ""}, {"second", ""}, {"third", ""}}));
    // The colour is stored as the string that was passed, so the eight digits are neither
    // shortened nor normalised.
    EXPECT_EQ(shows[1]->slides()[2]->boxColorHex(), QStringLiteral("12345680"));

    // Text that gives no pair makes nothing.
    fw::test::StdoutCapture capture;
    // The open bracket makes this a broken document, which prints an error, while the blank text
    // after it is silent. Neither may leave an empty slideshow behind.
    generator->createSlideshow(QStringLiteral("{\"slides\": ["), QStringLiteral("FFFFFF"), batch, QString());
    generator->createSlideshow(QStringLiteral(" \n "), QStringLiteral("FFFFFF"), batch, QString());
    const QString printed = capture.take();
    EXPECT_EQ(slideshows().size(), 2u);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("❌ JSON parsing error: ")));
}

TEST_F(SlideshowGeneratorTest, TypedBatchNameIsUsedAsTyped)
{
    addAsset(QStringLiteral("a"));
    // Typed while AI generation was on, then used by a plain run.
    generator->setAiMode(true);
    // Two spaces are not an empty name, so they must not be trimmed or replaced by the dated
    // default.
    generator->setBatchName(QStringLiteral("  "));
    generator->setAiMode(false);
    generate();
    ASSERT_EQ(slideshows().size(), 1u);
    EXPECT_EQ(slideshows().front()->batchName(), QStringLiteral("  "));
}

TEST_F(SlideshowGeneratorTest, AiRepliesBecomeSlideshows)
{
    addAsset(QStringLiteral("a"));
    struct Case {
        QStringList variations;
        std::size_t expected;
        bool printsParseError;
    };
    // The reply decides how many slideshows are made: four variations give four even though two
    // were asked for, and the one with seven slides is cut to five. In the last case the two bad
    // entries are skipped and the good ones on either side are still used.
    const Case cases[] = {
        {{}, 0, false},
        {{slidesJSON(1), slidesJSON(2), slidesJSON(3), slidesJSON(7)}, 4, false},
        {{slidesJSON(1), R"({"slides": "not a list"})", R"({"other": 1})", slidesJSON(2)}, 2, true},
    };
    useAi(2);
    std::size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variations.join(QLatin1Char('|')).toStdString());
        // Set anew before each run, since every case needs its own reply from the same server.
        server.answer(200, chatReply(c.variations));
        const QString printed = generate();
        const auto shows = slideshows();
        ASSERT_EQ(shows.size(), total + c.expected);
        // Only an undecodable variation prints, and then only its two lines each.
        if (c.printsParseError) {
            EXPECT_TRUE(printed.startsWith(QStringLiteral("❌ JSON parsing error: "))) << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("AI Generation failed")));
        } else {
            EXPECT_EQ(printed, QString());
        }
        // Slideshows pile up over the cases, so only those from this run are compared. When a run
        // made none, the loop does not start and shows[total] is never read.
        for (std::size_t i = total; i < shows.size(); ++i) {
            EXPECT_EQ(shows[i]->batchId(), shows[total]->batchId());
            EXPECT_LE(shows[i]->slides().size(), 5u);
        }
        total = shows.size();
    }
    const auto& request = server.requests().back();
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + kKey.toUtf8());
    const auto body = nlohmann::json::parse(request.body.toStdString());
    // Index 1 is the user message. The requested count of 2 appears in its text, which must match
    // the prompt builder exactly.
    const QString user = QString::fromStdString(body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(user, OpenAIService::variationsPrompt(2, SlideshowGenerator::defaultTextInput(),
                                                    SlideshowGenerator::defaultPrompt()));
}

TEST_F(SlideshowGeneratorTest, AiReplyUsesSettingsCurrentWhenItArrives)
{
    addAsset(QStringLiteral("a"));
    useAi(1);
    generator->setBatchName(QStringLiteral("Pressed"));
    // Holding the reply opens a window between the press and the answer, in which settings can be
    // changed while the run is waiting.
    server.hold = true;
    server.answer(200, chatReply({slidesJSON(1)}));
    generator->generateSlideshows();
    // Once the server has the request, the press has been handled, so the changes below can only
    // affect what is read when the reply arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    EXPECT_TRUE(generator->isGenerating());
    generator->setSelectedStyle(TextStyle::neon);
    generator->setSelectedAspectRatio(AspectRatio::instagram);
    generator->setBoxColor(Qt::white);       // fixed at the press
    generator->setBatchName(QStringLiteral("Later")); // fixed at the press
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !generator->isGenerating(); }, 10000));

    const auto shows = slideshows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]->aspectRatio(), AspectRatio::instagram);
    EXPECT_EQ(shows[0]->batchName(), QStringLiteral("Pressed"));
    EXPECT_EQ(shows[0]->slides().front()->textStyle(), TextStyle::neon);
    EXPECT_EQ(shows[0]->slides().front()->boxColorHex(), QStringLiteral("000000"));
}

TEST_F(SlideshowGeneratorTest, LeavingThePageDoesNotCancelARun)
{
    addAsset(QStringLiteral("a"));

    // Pressed, then left before the run began.
    QPointer<SlideshowGenerator> plain = new SlideshowGenerator(*context);
    plain->generateSlideshows();
    // The run has only been scheduled at this point and has not begun, yet a pending press must
    // already count as busy. Deleting now would lose the slideshow.
    plain->deleteWhenIdle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isNull(); }, 10000));
    EXPECT_EQ(slideshows().size(), 1u);

    // Left while the AI request is outstanding: the reply still makes its
    // slideshow, with the settings as they were left.
    useAi(1);
    server.hold = true;
    server.answer(200, chatReply({slidesJSON(1)}));
    generator->generateSlideshows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    generator->setSelectedStyle(TextStyle::modern);
    // Ownership is given up here, so the fixture must not delete the generator again; TearDown
    // then resets an empty pointer, which does nothing.
    QPointer<SlideshowGenerator> left = generator.release();
    left->deleteWhenIdle();
    // Gives the event loop time to carry out a deletion that came too early. Without this wait the
    // next check would pass even if one were already queued.
    QTest::qWait(50);
    ASSERT_FALSE(left.isNull()) << "deleted with its request outstanding";
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left.isNull(); }, 10000));
    const auto shows = slideshows();
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1]->slides().front()->textStyle(), TextStyle::modern);
}

TEST_F(SlideshowGeneratorTest, FailedAiRequestMakesNothing)
{
    addAsset(QStringLiteral("a"));
    useAi(3);
    server.answer(500, "{\"error\":\"overloaded\"}", "Internal Server Error");
    const QString printed = generate();
    // The reply body appears twice, first raw and then inside the error value with its quotes
    // escaped. The comparison is exact, so any further line fails it.
    EXPECT_TRUE(slideshows().empty());
    EXPECT_EQ(printed, QStringLiteral("OpenAI API Error: {\"error\":\"overloaded\"}\n"
                                      R"(AI Generation failed: apiError("{\"error\":\"overloaded\"}"))" "\n"));

    generator->openAIService().setBaseURL(QStringLiteral("http://example.com"));
    EXPECT_THAT(generate().toStdString(), ::testing::StartsWith("AI Generation failed: invalidURL(\"Plain http may only"));
    EXPECT_TRUE(slideshows().empty());

    // A pasted key with its line break: refused before anything is sent.
    generator->openAIService().setBaseURL(server.baseURL());
    // The failed request above has already been counted, so the total is compared with this value
    // and not with zero.
    const std::size_t sent = server.requests().size();
    // Since generate() also looks for the key in the output, this run shows that the refusal
    // message does not repeat the rejected key.
    generator->setOpenAiApiKey(kKey + QLatin1Char('\n'));
    EXPECT_EQ(generate(), QStringLiteral("AI Generation failed: invalidAPIKey(\"The API key holds a line break.\")\n"));
    EXPECT_EQ(server.requests().size(), sent);
    EXPECT_TRUE(slideshows().empty());
}

TEST_F(SlideshowGeneratorTest, AssetSourceFollowsTheSelectedCollection)
{
    const auto full = Collection::create(QStringLiteral("Full"));
    const auto empty = Collection::create(QStringLiteral("Empty"));
    context->insert(full);
    context->insert(empty);
    const auto loose = addAsset(QStringLiteral("loose"));
    const auto in1 = addAsset(QStringLiteral("in1"), full);
    const auto in2 = addAsset(QStringLiteral("in2"), full);

    // With no collection selected the source is every asset, including those that belong to a
    // collection, in the order they were inserted.
    EXPECT_EQ(generator->filteredAssets(), (std::vector<std::shared_ptr<Asset>>{loose, in1, in2}));
    generator->setSelectedCollection(full);
    EXPECT_EQ(generator->filteredAssets(), (std::vector<std::shared_ptr<Asset>>{in1, in2}));
    // A single pick is used for every draw, as n % 1 is 0. Index 1 of the two assets in the
    // collection is in2.
    picks = {1};
    generate();
    ASSERT_EQ(slideshows().size(), 1u);
    EXPECT_EQ(slideshows().front()->slides().front()->asset(), in2);

    generator->setSelectedCollection(empty);
    EXPECT_TRUE(generator->filteredAssets().empty());
    // An empty source makes no slideshow, but the run must still start and end normally, as
    // generate() waits for both signals.
    generate();
    EXPECT_EQ(slideshows().size(), 1u);

    // Deleted elsewhere while selected: the source is empty and nothing fails.
    generator->setSelectedCollection(full);
    // The selection now points at a removed collection. The source must not fall back to all
    // assets, although the final check shows that the three assets themselves are still there.
    context->remove(full);
    EXPECT_TRUE(generator->filteredAssets().empty());
    generate();
    EXPECT_EQ(slideshows().size(), 1u);
    EXPECT_EQ(generator->assets()->results().size(), 3u);
}

TEST_F(SlideshowGeneratorTest, DefaultDrawIsUniform)
{
    // Starting every asset at zero makes one that is never drawn show up as a failed range check.
    // A slide with no asset or an unknown one would add a fourth key, which the size check
    // catches.
    std::map<Asset*, int> counts;
    for (const char* name : {"a", "b", "c"})
        counts[addAsset(QString::fromLatin1(name)).get()] = 0;
    // An empty function replaces the scripted draws with the generator's own random choice.
    generator->setRandomIndex({});
    generator->setTextInput(slidesJSON(5));
    const QUuid batch = QUuid::createUuid();
    // Sixty slideshows of five slides make 300 draws, so about 100 per asset. The standard
    // deviation is near 8, which puts the limits of 50 and 150 about six deviations away, and a
    // chance failure is very unlikely.
    for (int i = 0; i < 60; ++i)
        generator->createSlideshow(generator->textInput(), QStringLiteral("000000"), batch, QStringLiteral("U"));
    for (const auto& show : slideshows())
        for (const auto& slide : show->slides())
            ++counts[slide->asset().get()];
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [asset, n] : counts)
        EXPECT_THAT(n, ::testing::AllOf(::testing::Gt(50), ::testing::Lt(150))) << asset->name().toStdString();
}

// A run makes one slideshow per turn of the event loop, so the screens
// (the gallery, the strip) follow it while it goes on.
TEST_F(SlideshowGeneratorTest, ARunMakesOneSlideshowPerTurn)
{
    addAsset(QStringLiteral("a"));
    generator->setBulkCount(3);
    generator->generateSlideshows();
    std::vector<std::size_t> seen;
    // Bounds the loop, so a run that stalls fails the check on the counts instead of hanging the
    // test.
    QDeadlineTimer deadline(20000);
    while ((seen.empty() || seen.back() < 3) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // A count is recorded only when it changes. The second condition covers a run that ends in
        // the same pass that makes the third slideshow, when isGenerating() is already false.
        if (generator->isGenerating() || slideshows().size() == 3)
            if (seen.empty() || seen.back() != slideshows().size())
                seen.push_back(slideshows().size());
    }
    // Two slideshows made in one turn would skip a number, and a pass that found the run started
    // but nothing made yet would put a 0 in front.
    EXPECT_THAT(seen, ::testing::ElementsAre(1u, 2u, 3u));
    // The loop stops as soon as the third slideshow exists, and the run may need another turn to
    // report its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !generator->isGenerating(); }, 5000));
    ASSERT_EQ(slideshows().size(), 3u);
    EXPECT_EQ(slideshows()[0]->batchId(), slideshows()[2]->batchId());
}
