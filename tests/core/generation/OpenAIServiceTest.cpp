/*
 * Runs OpenAIService against a local HTTP server, so a test chooses the reply, broken ones
 * included, and can inspect what was sent. A network test sets the reply with server.answer, which
 * stays in force until replaced, and then uses call(), which starts a request, runs the event loop
 * until the completion comes and returns the result with the printed text. Errors come in two
 * kinds, the service's own and those of the platform, and two small helpers tell them apart.
 * Prompt wording, fence removal and splitting are tested directly, without a request.
 */
#include "TestHttpServer.h"
#include "core/generation/OpenAIService.h"
#include "support/StdoutCapture.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fw;
using fw::test::TestHttpServer;
using ::testing::HasSubstr;

namespace {

// A distinctive text, so that finding it in captured output cannot be chance.
const QString kKey = QStringLiteral("sk-test-SECRET-4242");

// Filled by the completion inside call(). If finished stays false, the completion did not run and
// result holds just its default.
struct Outcome {
    VariationsResult result;
    QString printed;
    bool finished = false;
};

// Runs one request to its end and checks two rules on the way: the completion must not run inside
// generateVariations itself, and the key must not appear on stdout or stderr.
Outcome call(OpenAIService& service, int count = 2, const QString& key = kKey)
{
    Outcome outcome;
    fw::test::StdoutCapture capture;
    ::testing::internal::CaptureStderr();
    // The completion writes into the local outcome by reference, which is why call() has to wait
    // for it before it returns.
    service.generateVariations(key, QStringLiteral("Be bold"), QStringLiteral("EXAMPLE"), count,
                               [&outcome](const VariationsResult& r) {
                                   outcome.result = r;
                                   outcome.finished = true;
                               });
    // Read before the event loop runs; after the wait, a completion that came too early could no
    // longer be told from a proper one.
    const bool calledAtOnce = outcome.finished;
    const bool finished = QTest::qWaitFor([&] { return outcome.finished; }, 20000);
    // Both captures are read before the first expectation, so that gtest's own failure messages do
    // not end up in the compared text.
    outcome.printed = capture.take();
    const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(calledAtOnce) << "the completion must come on a later turn";
    EXPECT_TRUE(finished);
    // An empty key is left out because every string contains the empty string, so the checks would
    // fail without any leak.
    if (!key.isEmpty()) {
        EXPECT_FALSE(outcome.printed.contains(key)) << "the API key was printed";
        EXPECT_FALSE(errors.contains(key)) << "the API key was logged";
    }
    return outcome;
}

// Wraps content in the envelope of a chat completion. A string gives a text reply and nullptr a
// JSON null, while a discarded value leaves the "content" field out altogether.
QByteArray chatReply(const nlohmann::json& content)
{
    nlohmann::json message = {{"role", "assistant"}};
    if (!content.is_discarded())
        message["content"] = content;
    // The extra braces around index and message make "choices" an array with one object in it; one
    // pair fewer would turn it into an object.
    return QByteArray::fromStdString(
        nlohmann::json{{"id", "c1"}, {"choices", {{{"index", 0}, {"message", message}}}}}.dump());
}

// True only if there is an error, it is the service's own type and it has this kind. get_if gives
// null for the other type, so a platform error yields false instead of throwing.
bool hasOwnError(const VariationsResult& r, OpenAIError::Case kind)
{
    if (!r.error)
        return false;
    const auto* own = std::get_if<OpenAIError>(&*r.error);
    return own && own->kind == kind;
}

// The counterpart for errors from Qt or a JSON parser, told apart by the source they came from.
bool hasPlatformError(const VariationsResult& r, PlatformError::Source source)
{
    if (!r.error)
        return false;
    const auto* platform = std::get_if<PlatformError>(&*r.error);
    return platform && platform->source == source;
}

class OpenAIServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(server.isListening());
        service.setBaseURL(server.baseURL());
    }
    // Declared before the service, so it is destroyed after it: members go in reverse order, and
    // the server outlives the requests.
    TestHttpServer server;
    OpenAIService service;
};

} // namespace

TEST(OpenAIPrompt, UserMessageWording)
{
    // The goal goes in as it is: its inner quotes are not escaped and stand right beside the
    // quotes of the template. The count is put in without adapting the grammar, hence "1
    // variations".
    EXPECT_EQ(OpenAIService::variationsPrompt(1, QStringLiteral("{\"slides\": []}"), QStringLiteral("Sell \"shoes\"")),
              QStringLiteral("You are a creative assistant helping to generate text for slideshows.\n"
                             "The user wants to create 1 variations of a slideshow based on a specific topic or goal.\n"
                             "\n"
                             "Here is the example JSON structure that MUST be followed exactly for each variation:\n"
                             "{\"slides\": []}\n"
                             "\n"
                             "The user's goal/prompt is:\n"
                             "\"Sell \"shoes\"\"\n"
                             "\n"
                             "Please generate 1 DIFFERENT variations of the content.\n"
                             "Return ONLY a raw JSON array of objects, where each object follows the structure of "
                             "the example above.\n"
                             "Do not include markdown formatting (like ```json ... ```), just the raw JSON."));
    // The example has a space at both ends and a line break inside, to show that it is pasted
    // without trimming.
    const QString three = OpenAIService::variationsPrompt(3, QStringLiteral(" a\nb "), QStringLiteral("p"));
    EXPECT_TRUE(three.contains(QStringLiteral("The user wants to create 3 variations")));
    EXPECT_TRUE(three.contains(QStringLiteral("Please generate 3 DIFFERENT")));
    EXPECT_TRUE(three.contains(QStringLiteral("for each variation:\n a\nb \n\n")));
}

TEST(OpenAIPrompt, CodeFences)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Fences are matched at the very ends of the text, before the white space is trimmed. With a
    // newline after the closing fence, only the opening one goes and "[1]\n```" remains; with a
    // space before the opening fence, only the closing one goes. A lone fence leaves nothing.
    const Case cases[] = {
        {"```json\n[1]\n```", "[1]"},
        {"```\n[1]\n```", "[1]"},
        {"  [1]\n", "[1]"},
        {"```json\n[1]\n```\n", "[1]\n```"},
        {" ```json\n[1]\n```", "```json\n[1]"},
        {"```", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenAIService::stripCodeFences(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(OpenAIPrompt, DeeplyNestedVariationFailsInsteadOfCrashing)
{
    // Builds an array with one object whose "a" holds depth arrays inside one another, so the text
    // is nested depth + 2 levels deep.
    const auto reply = [](int depth) {
        return QStringLiteral("[{\"a\":") + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'))
               + QStringLiteral("}]");
    };
    // 510 inner arrays make 512 levels, which must still be accepted; 200,000 must come back as an
    // error instead of using up the stack.
    EXPECT_TRUE(OpenAIService::splitVariations(reply(510)).ok());
    const VariationsResult deep = OpenAIService::splitVariations(reply(200000));
    ASSERT_TRUE(deep.error.has_value());
    EXPECT_TRUE(std::holds_alternative<PlatformError>(*deep.error));
    EXPECT_TRUE(deep.variations.isEmpty());
}

TEST_F(OpenAIServiceTest, SendsTheRequest)
{
    server.answer(200, chatReply("[]"));
    // The count of 3 shows up in the prompt text only; the "n" field checked below stays 1,
    // because one reply carries the whole array.
    const Outcome out = call(service, 3);
    ASSERT_TRUE(out.result.ok()) << describe(*out.result.error).toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + kKey.toUtf8());

    const auto body = nlohmann::json::parse(request.body.toStdString());
    // Exactly four fields: model, temperature, n and messages. An extra one would fail here.
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(body.at("model"), "gpt-4o");
    EXPECT_EQ(body.at("temperature").get<double>(), 0.9);
    // Checked apart from the value, because 1.0 compares equal to 1 in nlohmann::json and would
    // pass the next line.
    EXPECT_TRUE(body.at("n").is_number_integer());
    EXPECT_EQ(body.at("n"), 1);
    const auto& messages = body.at("messages");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], (nlohmann::json{{"role", "system"}, {"content", "You are a helpful assistant that outputs raw JSON."}}));
    EXPECT_EQ(messages[1].at("role"), "user");
    // Compared with the helper's own output, so this checks that goal, example and count are
    // passed in the right places; the wording has its own test.
    EXPECT_EQ(QString::fromStdString(messages[1].at("content").get<std::string>()),
              OpenAIService::variationsPrompt(3, QStringLiteral("EXAMPLE"), QStringLiteral("Be bold")));
}

TEST_F(OpenAIServiceTest, EmptyKeyStillSendsBearer)
{
    server.answer(200, chatReply("[]"));
    EXPECT_TRUE(call(service, 1, QString()).result.ok());
    ASSERT_EQ(server.requests().size(), 1u);
    // The header is sent even without a key. The space after "Bearer" is missing because trailing
    // white space does not belong to an HTTP header value.
    EXPECT_EQ(server.requests().front().headers.value("authorization"), "Bearer");
}

TEST_F(OpenAIServiceTest, SplitsFencedArrayIntoVariations)
{
    const char* content = "```json\n[{\"slides\":[{\"main\":\"A/1\"}]},{\"slides\":[],\"z\":1,\"a\":2},{}]\n```";
    server.answer(200, chatReply(content));
    const Outcome out = call(service, 3);
    ASSERT_TRUE(out.result.ok()) << describe(*out.result.error).toStdString();
    ASSERT_EQ(out.result.variations.size(), 3);
    // Both sides are parsed, so layout and escaping, such as that of the slash in A/1, do not
    // matter here.
    EXPECT_EQ(nlohmann::json::parse(out.result.variations[0].toStdString()),
              nlohmann::json::parse(R"({"slides":[{"main":"A/1"}]})"));
    // The layout counts as well: each variation is printed again with two spaces of indentation,
    // not copied from the compact reply.
    EXPECT_THAT(out.result.variations[0].toStdString(), HasSubstr("\n  \"slides\": [\n"));
    // The keys keep the order of the reply, slides, z, a, where sorting would have put "a" first.
    EXPECT_EQ(out.result.variations[1], QStringLiteral("{\n  \"slides\": [],\n  \"z\": 1,\n  \"a\": 2\n}"));
    EXPECT_EQ(out.result.variations[2], QStringLiteral("{}"));
    EXPECT_EQ(out.printed, QString());
}

TEST_F(OpenAIServiceTest, ReplyContentOutcomes)
{
    struct Case {
        const char* content;
        int expectedCount;                         // -1: fails
        std::optional<OpenAIError::Case> own;      // else a JSON reader error
    };
    // Text that cannot be read, a bare string included, gives a reader error; readable JSON of the
    // wrong shape gives decodingError. The number of variations is not held against the number
    // asked for, so 0, 1 and 4 all succeed when 2 were requested.
    const Case cases[] = {
        {"[]", 0, {}},
        {"[{\"a\":1}]", 1, {}},                                              // fewer than asked
        {"[{},{},{},{}]", 4, {}},                                            // more than asked
        {"```json\n[{\"a\":1}]\n```\n", -1, {}},                             // fence kept: reader error
        {"  ```json\n[{\"a\":1}]\n```", -1, {}},
        {"not json at all", -1, {}},
        {"\"a bare string\"", -1, {}},
        {"{\"slides\":[]}", -1, OpenAIError::Case::decodingError},
        {"[1,2]", -1, OpenAIError::Case::decodingError},
        {"[{\"a\":1},\"text\"]", -1, OpenAIError::Case::decodingError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        server.answer(200, chatReply(c.content));
        const Outcome out = call(service, 2);
        if (c.expectedCount >= 0) {
            ASSERT_TRUE(out.result.ok()) << describe(*out.result.error).toStdString();
            EXPECT_EQ(out.result.variations.size(), c.expectedCount);
        } else if (c.own) {
            EXPECT_TRUE(hasOwnError(out.result, *c.own));
            // Nothing is handed over in part: the last case starts with a good object, yet no
            // variation comes back.
            EXPECT_TRUE(out.result.variations.isEmpty());
        } else {
            EXPECT_TRUE(hasPlatformError(out.result, PlatformError::Source::jsonReader));
        }
        EXPECT_EQ(out.printed, QString());
    }
}

TEST_F(OpenAIServiceTest, MalformedRepliesFail)
{
    struct Case {
        QByteArray body;
        bool invalidResponse; // else the reply decoder's error
    };
    // These rows break the envelope around the text, not the text itself. An empty "choices" reads
    // well but holds nothing to use, so it is the service's own error; the others fail in the
    // decoder. One bad choice is enough, even when the first is complete.
    const Case cases[] = {
        {R"({"choices":[]})", true},
        {chatReply(nlohmann::json(nlohmann::json::value_t::discarded)), false}, // no "content"
        {chatReply(nullptr), false},
        {R"({"choices":[{"message":{"content":"[]"}},{"message":{}}]})", false},
        {R"({"object":"chat.completion"})", false},
        {"<html>ok</html>", false},
        {chatReply("[]") + QByteArray("\0garbage", 8), false}, // the reader must not stop at the NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        server.answer(200, c.body);
        const Outcome out = call(service);
        if (c.invalidResponse) {
            EXPECT_TRUE(hasOwnError(out.result, OpenAIError::Case::invalidResponse));
        } else {
            EXPECT_TRUE(hasPlatformError(out.result, PlatformError::Source::decoder));
        }
        EXPECT_EQ(out.printed, QString());
    }
}

TEST_F(OpenAIServiceTest, RefusedRequests)
{
    const QByteArray utf8Body = "{\n  \"error\": {\"message\": \"Ungültiger Schlüssel ✗\"}\n}\n";
    server.answer(401, utf8Body, "Unauthorized");
    Outcome out = call(service);
    ASSERT_TRUE(hasOwnError(out.result, OpenAIError::Case::apiError));
    EXPECT_EQ(std::get<OpenAIError>(*out.result.error).text, QString::fromUtf8(utf8Body));
    // The body goes out unchanged and already ends in a newline, so the one added here leaves an
    // empty line.
    EXPECT_EQ(out.printed, QStringLiteral("OpenAI API Error: ") + QString::fromUtf8(utf8Body) + QLatin1Char('\n'));
    // Described on one line, the body quoted.
    EXPECT_EQ(describe(*out.result.error),
              QStringLiteral(R"(apiError("{\n  \"error\": {\"message\": \"Ungültiger Schlüssel ✗\"}\n}\n"))"));

    // Qt files 407 under its proxy errors; from the endpoint it is a refusal like any other.
    const QByteArray proxyBody = R"({"error":"proxy says no"})";
    server.answer(407, proxyBody, "Proxy Authentication Required");
    // Extra headers stay set on the server, so they are cleared before the next reply is prepared.
    server.extraHeaders = "Proxy-Authenticate: Basic realm=\"gateway\"\r\n";
    out = call(service);
    ASSERT_TRUE(hasOwnError(out.result, OpenAIError::Case::apiError)) << describe(*out.result.error).toStdString();
    EXPECT_EQ(std::get<OpenAIError>(*out.result.error).text, QString::fromUtf8(proxyBody));
    EXPECT_EQ(out.printed, QStringLiteral("OpenAI API Error: ") + QString::fromUtf8(proxyBody) + QLatin1Char('\n'));
    server.extraHeaders.clear();

    // The bytes ff fe 80 are not valid UTF-8, so there is no text to show: the error falls back to
    // the status code and nothing is printed.
    server.answer(500, QByteArray("\xff\xfe\x80 broken", 10), "Internal Server Error");
    out = call(service);
    ASSERT_TRUE(hasOwnError(out.result, OpenAIError::Case::apiError));
    EXPECT_EQ(std::get<OpenAIError>(*out.result.error).text, QStringLiteral("Status code: 500"));
    EXPECT_EQ(out.printed, QString());
}

TEST_F(OpenAIServiceTest, SilentServerTimesOut)
{
    server.silent = true;
    // 300 ms is far below the 20 seconds that call() waits, so it is the service's own timeout
    // that ends the request.
    service.setTransferTimeout(300);
    const Outcome out = call(service);
    ASSERT_TRUE(hasPlatformError(out.result, PlatformError::Source::network));
    EXPECT_THAT(describe(*out.result.error).toStdString(), HasSubstr("timed out"));
    // The request did arrive, and just once: a timeout does not lead to a second try.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(OpenAIServiceTest, RepliesAreFreedAndOutliveNoService)
{
    // A finished request leaves no reply behind.
    server.answer(200, chatReply("[]"));
    ASSERT_TRUE(call(service).result.ok());
    // deleteLater() only posts an event. Delivering those events here makes sure that replies
    // marked for deletion are gone before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(service.findChildren<QNetworkReply*>().isEmpty());

    // A service destroyed mid-request drops the request: no completion, no crash.
    server.hold = true;
    // Held by a pointer so that the test decides when the service is destroyed.
    auto doomed = std::make_unique<OpenAIService>();
    doomed->setBaseURL(server.baseURL());
    bool called = false;
    doomed->generateVariations(kKey, QStringLiteral("p"), QStringLiteral("e"), 1,
                               [&called](const VariationsResult&) { called = true; });
    // The count is 2 because the finished request above was the first. Waiting for it makes sure
    // that the request is truly under way when the service goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 10000));
    doomed.reset();
    // The server answers only now that the service is gone; the short wait after it gives a late
    // completion the chance to show itself.
    server.release();
    QTest::qWait(100);
    EXPECT_FALSE(called);
}

TEST_F(OpenAIServiceTest, RedirectToAnotherOriginIsNotFollowed)
{
    TestHttpServer elsewhere; // another port: another origin
    elsewhere.answer(200, chatReply("[]"));
    // A 307 asks the client to repeat the same POST at the new address, so following it would
    // carry the body and the headers along.
    server.answer(307, "");
    server.extraHeaders = "Location: " + elsewhere.baseURL().toUtf8() + "/v1/chat/completions\r\n";
    const Outcome out = call(service);
    EXPECT_FALSE(out.result.ok());
    // One request here and none at the other server: the redirect is taken as a failed reply, and
    // the first address is not asked again.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(elsewhere.requests().empty()) << "the key was sent to another origin";
}

TEST(OpenAIServiceURL, KeyOnlyGoesEncryptedOrToThisMachine)
{
    TestHttpServer server; // would record anything that reached it
    OpenAIService service;
    // Most refused addresses carry the port of the listening server, so a request that reached
    // this machine by mistake would be recorded.
    const QString port = QString::number(QUrl(server.baseURL()).port());
    const QString plainHttpRule = QStringLiteral("Plain http may only go to this machine");
    struct Refusal {
        QString base;
        QString rule; // empty: no URL at all
    };
    // Two of the hosts merely contain the word localhost, at the start or at the end, and must not
    // pass for it. The last three rows give no usable address, so their error has no rule to
    // explain.
    const Refusal refusals[] = {
        {QStringLiteral("http://example.com"), plainHttpRule},
        {QStringLiteral("http://10.0.0.1:") + port, plainHttpRule},
        {QStringLiteral("http://localhost.example.com:") + port, plainHttpRule},
        {QStringLiteral("http://notlocalhost:") + port, plainHttpRule},
        {QStringLiteral("ftp://127.0.0.1:") + port, QStringLiteral("the scheme is ftp")},
        {QStringLiteral("not a url"), {}},
        {QStringLiteral("https://"), {}},
        {QString(), {}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.base.toStdString());
        service.setBaseURL(r.base);
        const Outcome out = call(service);
        EXPECT_TRUE(hasOwnError(out.result, OpenAIError::Case::invalidURL));
        if (r.rule.isEmpty()) {
            EXPECT_EQ(describe(*out.result.error), QStringLiteral("invalidURL"));
        } else {
            EXPECT_THAT(describe(*out.result.error).toStdString(), HasSubstr(r.rule.toStdString()));
        }
    }
    EXPECT_TRUE(server.requests().empty());

    // Loopback over plain HTTP is allowed, also with a trailing slash; the
    // localhost names reach 127.0.0.1 and keep their name in the Host header.
    server.answer(200, chatReply("[]"));
    struct Accepted {
        QString base;
        QByteArray host;
    };
    // The host name arrives in lower case, with its port. The two bases that end in a slash must
    // lead to the same request path as the others, without a doubled slash.
    const Accepted accepted[] = {
        {server.baseURL() + QLatin1Char('/'), "127.0.0.1:" + port.toUtf8()},
        {QStringLiteral("http://localhost:") + port, "localhost:" + port.toUtf8()},
        {QStringLiteral("http://LocalHost:") + port, "localhost:" + port.toUtf8()},
        {QStringLiteral("http://api.dev.localhost:") + port + QStringLiteral("/"), "api.dev.localhost:" + port.toUtf8()},
    };
    for (const Accepted& a : accepted) {
        SCOPED_TRACE(a.base.toStdString());
        // The server keeps its requests over the whole loop, so each round checks for one more
        // than before.
        const std::size_t before = server.requests().size();
        service.setBaseURL(a.base);
        EXPECT_TRUE(call(service).result.ok());
        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().back().path, "/v1/chat/completions");
        EXPECT_EQ(server.requests().back().headers.value("host"), a.host);
    }
    EXPECT_EQ(OpenAIService().baseURL(), QStringLiteral("https://api.openai.com"));
    // 300,000 ms, which is 5 minutes.
    EXPECT_EQ(OpenAIService().transferTimeout(), 300000);
}

// A key with a line break would end the Authorization header early and smuggle
// in headers of its own: such a key is never sent.
TEST_F(OpenAIServiceTest, KeyWithControlCharactersIsNeverSent)
{
    struct Case {
        QString key;
        const char* reason;
    };
    // 0x2028 is the Unicode line separator and counts as a line break, though it is not an ASCII
    // control character. Tab, NUL and 0x7f come under the other reason. The bad character may
    // stand at the end or in the middle.
    const Case cases[] = {
        {QStringLiteral("sk-pasted-SECRET\n"), "line break"},
        {QStringLiteral("sk-SECRET\r\nX-Injected: 1"), "line break"},
        {QStringLiteral("sk-SECRET") + QChar(0x2028) + QStringLiteral("x"), "line break"},
        {QStringLiteral("sk-SECRET\tx"), "control character"},
        {QStringLiteral("sk-SECRET") + QChar(0) + QStringLiteral("x"), "control character"},
        {QStringLiteral("sk-SECRET") + QChar(0x7f), "control character"},
    };
    // The server would answer with success, so a key that slipped through would give a good result
    // and fail the check for an error.
    server.answer(200, chatReply("[]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const Outcome out = call(service, 2, c.key);
        ASSERT_TRUE(hasOwnError(out.result, OpenAIError::Case::invalidAPIKey));
        const QString described = describe(*out.result.error);
        EXPECT_THAT(described.toStdString(), HasSubstr(c.reason));
        // The word is part of each key above, so even a fragment of the key in the error text
        // would be noticed.
        EXPECT_FALSE(described.contains(QStringLiteral("SECRET")));
        EXPECT_EQ(out.printed, QString());
    }
    EXPECT_TRUE(server.requests().empty());

    // White space is part of the key like any other character.
    const QString spaced = QStringLiteral(" sk-spaced ");
    ASSERT_TRUE(call(service, 2, spaced).result.ok());
    ASSERT_EQ(server.requests().size(), 1u);
    // Two spaces follow "Bearer": the separator and the key's own first space. The key's last
    // space is sent too but ends the header value, where HTTP does not count it.
    EXPECT_EQ(server.requests().front().headers.value("authorization"), "Bearer  sk-spaced");
}
