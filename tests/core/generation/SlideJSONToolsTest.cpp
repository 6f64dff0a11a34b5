/*
 * Checks the functions that turn typed or pasted text into slide text pairs: validation, parsing,
 * pretty printing, newline repair and the rewriting of one entry. Parsing reports its errors on
 * stdout, so a helper returns the pairs together with the printed text, and the tests compare
 * validity, pairs and output with one another. Text that opens with a brace is handled as a
 * document, while other text is read line by line. The last test runs the reader and the printer
 * over a folder of conformance files found at run time.
 */
#include "core/generation/JsonRead.h"
#include "core/generation/OpenAIService.h"
#include "core/generation/SlideJSONTools.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The trailing newline is part of the constant: the tests match it against the very end of the
// output, so anything printed after the tip makes them fail.
const QString kTipLine = QStringLiteral("💡 Tip: Check for unescaped quotes, missing commas, or trailing commas\n");

struct Printed {
    std::vector<SlideTextPair> pairs;
    QString out;
};

// The stdout capture is global to the process and cannot be nested, so this must not be called
// while another capture is open. It is closed before returning, which lets the caller's own
// assertion messages reach the console.
Printed parseCapturing(const QString& text)
{
    ::testing::internal::CaptureStdout();
    Printed p;
    p.pairs = parseSlides(text);
    p.out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    return p;
}

// An omitted subtitle becomes the empty string, which is also what parsing gives for a missing or
// null subtitle. The arguments are read as UTF-8 because some cases hold accents and symbols.
SlideTextPair pair(const char* main, const char* subtitle = "")
{
    return {QString::fromUtf8(main), QString::fromUtf8(subtitle)};
}

} // namespace

TEST(SlideJSONTools, EmptySlidesArrayIsValidAndGivesNoPairs)
{
    // The leading spaces matter: the text must still be taken as a document. Read as plain lines
    // it would give one pair holding the JSON itself instead of none.
    const QString text = QStringLiteral("  {\"slides\": []}");
    EXPECT_TRUE(isValidSlideJSON(text));
    const Printed p = parseCapturing(text);
    EXPECT_TRUE(p.pairs.empty());
    EXPECT_EQ(p.out, QString());
}

TEST(SlideJSONTools, LoneBracePrintsBothLines)
{
    EXPECT_FALSE(isValidSlideJSON(QStringLiteral("{")));
    const Printed p = parseCapturing(QStringLiteral("{"));
    EXPECT_TRUE(p.pairs.empty());
    // Two printed lines that each end in a newline split into three parts, the last one empty. A
    // missing final newline or an extra line changes that count.
    const QStringList lines = p.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << p.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("❌ JSON parsing error: ")));
    // Some detail must follow the prefix, but its wording is left open because it comes from the
    // parser.
    EXPECT_GT(lines[0].size(), QStringLiteral("❌ JSON parsing error: ").size());
    EXPECT_EQ(lines[1] + QLatin1Char('\n'), kTipLine);
    EXPECT_EQ(lines[2], QString());
}

TEST(SlideJSONTools, DocumentShapes)
{
    struct Case {
        const char* json;
        bool valid;
        std::vector<SlideTextPair> pairs;
    };
    // One wrong entry rejects the whole document: a good first slide followed by a numeric main
    // gives no pairs at all, not one. Unknown members are ignored, a null subtitle counts as
    // absent, and a null main is an error.
    const Case cases[] = {
        {R"({"slides":[{"main":"A","subtitle":"a"},{"main":"B"}]})", true, {pair("A", "a"), pair("B")}},
        {R"({"slides":[{"main":"A","subtitle":null}]})", true, {pair("A")}},
        {R"({"extra":1,"slides":[{"main":"A","x":[1],"subtitle":"s"}]})", true, {pair("A", "s")}},
        {R"({"slides":[{"main":"A","subtitle":3}]})", false, {}},
        {R"({"slides":[{"main":"A"},{"main":1}]})", false, {}},
        {R"({"slides":[{"main":null}]})", false, {}},
        {R"({"slides":[{"subtitle":"s"}]})", false, {}},
        {R"({"slides":"A"})", false, {}},
        {R"({"slides":[1]})", false, {}},
        {R"({"slide":[]})", false, {}},
        {R"({"slides":[],})", false, {}},
        {"{\"slides\":[{\"main\":\"line\nbreak\"}]}", false, {}},
        {R"({"slides":[{"main":"Caf\u00e9 ☕ /x"}]})", true, {pair("Café ☕ /x")}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.json);
        SCOPED_TRACE(c.json);
        EXPECT_EQ(isValidSlideJSON(text), c.valid);
        const Printed p = parseCapturing(text);
        EXPECT_EQ(p.pairs, c.pairs);
        // Output is tied to validity in both directions: a valid document prints nothing, and an
        // invalid one must print something that ends with the tip.
        EXPECT_EQ(p.out.isEmpty(), c.valid);
        if (!c.valid) {
            EXPECT_TRUE(p.out.endsWith(kTipLine));
        }
    }
}

TEST(SlideJSONTools, PlainTextIsReadAsLines)
{
    // An array is not a document: each line, brackets included, is a slide.
    EXPECT_FALSE(isValidSlideJSON(QStringLiteral("[{\"main\":\"A\"}]")));
    // The middle line loses its two leading spaces but keeps its inner one, so trimming touches
    // only the ends of a line.
    EXPECT_THAT(parseSlides(QStringLiteral("[\n  {\"main\": \"A\"}\n]")),
                ElementsAre(pair("["), pair("{\"main\": \"A\"}"), pair("]")));
    // The blank line between the two CRLF pairs yields no slide, and no carriage return is left at
    // the end of a text.
    EXPECT_THAT(parseSlides(QStringLiteral("one\r\n\r\n  two  \r\nthree")),
                ElementsAre(pair("one"), pair("two"), pair("three")));
    // Tabs and Unicode spaces are trimmed; U+2028 and vertical tab separate.
    EXPECT_THAT(parseSlides(QStringLiteral("\t\u00A0a\u3000\u2028b\u000Bc")),
                ElementsAre(pair("a"), pair("b"), pair("c")));
    EXPECT_TRUE(parseSlides(QString()).empty());
    EXPECT_TRUE(parseSlides(QStringLiteral(" \n\t\r\n")).empty());
}

TEST(SlideJSONTools, PrettyPrint)
{
    EXPECT_EQ(prettyPrintedJSON(QStringLiteral("[1,2]")), QStringLiteral("[\n  1,\n  2\n]"));
    // Member order is kept, with b before a, so the text cannot simply be passed through
    // nlohmann::json's default object type, which sorts keys. Slashes stay unescaped and an empty
    // array stays on one line.
    EXPECT_EQ(prettyPrintedJSON(QStringLiteral(R"({"b":"x/y","a":{"c":[]}})")),
              QStringLiteral("{\n  \"b\": \"x/y\",\n  \"a\": {\n    \"c\": []\n  }\n}"));
    // Only objects and arrays are laid out. Scalars, blank text and malformed JSON come back
    // exactly as given, so a caller can replace the text with the result without losing what was
    // typed.
    for (const char* unchanged : {"\"just a string\"", "42", "null", "{\"a\":}", "", "  ", "[1,]"}) {
        const QString text = QString::fromUtf8(unchanged);
        EXPECT_EQ(prettyPrintedJSON(text), text) << unchanged;
    }

    // Nesting: 512 levels print; a paste nested far deeper comes back as it was
    // instead of overflowing the stack.
    const auto nested = [](int depth) { return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')); };
    // The limit is inclusive: 512 brackets are reformatted, which makes the result differ from the
    // input, while 513 are returned untouched.
    EXPECT_NE(prettyPrintedJSON(nested(512)), nested(512));
    EXPECT_EQ(prettyPrintedJSON(nested(513)), nested(513));
    EXPECT_EQ(prettyPrintedJSON(nested(200000)), nested(200000));
}

TEST(SlideJSONTools, EscapeNewlinesOnlyInsideStrings)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A CRLF inside a string becomes a single \n escape, while the one between tokens is kept as
    // it is. In the case with three backslashes before a quote, the first two form an escaped
    // backslash and the third escapes the quote, so the string is still open at the newline and
    // that newline is escaped.
    const Case cases[] = {
        {"{\n  \"main\": \"a\nb\"\n}", "{\n  \"main\": \"a\\nb\"\n}"},
        {"{\r\n\"main\": \"a\r\nb\"}", "{\r\n\"main\": \"a\\nb\"}"},
        {"{\"main\": \"say \\\"hi\nthere\\\"\"}\n", "{\"main\": \"say \\\"hi\\nthere\\\"\"}\n"},
        {"\"a\u2028b\" \u2028", "\"a\\nb\" \u2028"},
        // An escaped backslash does not escape the quote after it.
        {"{\"main\": \"C:\\\\\"}\n", "{\"main\": \"C:\\\\\"}\n"},
        {"\"a\\\\\\\"\nb\"", "\"a\\\\\\\"\\nb\""},
        {"no strings\nat all", "no strings\nat all"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeNewlinesInStrings(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // The repair loses nothing: the raw line break makes the document invalid, its escaped form is
    // accepted, and parsing turns the escape back into a real line break in the slide text.
    const QString typed = QStringLiteral("{\"slides\": [{\"main\": \"two\nlines\"}]}");
    ASSERT_FALSE(isValidSlideJSON(typed));
    const QString repaired = escapeNewlinesInStrings(typed);
    EXPECT_TRUE(isValidSlideJSON(repaired));
    EXPECT_THAT(parseSlides(repaired), ElementsAre(pair("two\nlines")));
}

TEST(SlideJSONTools, UpdateRewritesOneEntry)
{
    const QString text = QStringLiteral(R"(  {"slides":[{"main":"A","x":1},{"main":"B","subtitle":null}],"y":2})");
    ::testing::internal::CaptureStdout();
    // A QString() argument is a value, not an absence: it fills the optional, so the null subtitle
    // is replaced by an empty string that gets written out. Passing std::nullopt, as in the next
    // call, leaves the field alone.
    const QString updated = updateSlideJSON(text, 1, QStringLiteral("B2 / ok"), QString());
    const QString same = updateSlideJSON(text, 0, std::nullopt, std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    EXPECT_THAT(parseSlides(updated), ElementsAre(pair("A"), pair("B2 / ok")));
    const auto doc = nlohmann::json::parse(updated.toStdString());
    // Only main and subtitle survive the rewrite. The members x and y are dropped, and the first
    // entry does not gain a subtitle it never had.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"slides":[{"main":"A"},{"main":"B2 / ok","subtitle":""}]})"));
    EXPECT_THAT(updated.toStdString(), HasSubstr("\n    {\n      \"main\": \"A\"\n    },"));
    EXPECT_THAT(updated.toStdString(), ::testing::Not(HasSubstr("\\/")));
    // Even with nothing replaced the document comes back re-encoded.
    EXPECT_EQ(nlohmann::json::parse(same.toStdString()),
              nlohmann::json::parse(R"({"slides":[{"main":"A"},{"main":"B"}]})"));
}

TEST(SlideJSONTools, UpdateLeavesTextAloneWhenItCannot)
{
    const QString doc = QStringLiteral(R"({"slides":[{"main":"A"},{"main":"B"}]})");
    const QString plain = QStringLiteral("line one\nline two");
    ::testing::internal::CaptureStdout();
    // Two slides make 0 and 1 the valid indexes, so 2 is the first one past the end. Bad indexes
    // and plain text are refused silently, and the input comes back unchanged.
    const QString pastEnd = updateSlideJSON(doc, 2, QStringLiteral("X"), std::nullopt);
    const QString negative = updateSlideJSON(doc, -1, QStringLiteral("X"), std::nullopt);
    const QString plainOut = updateSlideJSON(plain, 0, QStringLiteral("X"), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(pastEnd, doc);
    EXPECT_EQ(negative, doc);
    EXPECT_EQ(plainOut, plain);

    // A document that cannot be decoded is also returned unchanged, but here a message is printed:
    // one line with its own prefix, without the tip that parsing adds.
    const QString broken = QStringLiteral(R"({"slides":[{"main":"A",}]})");
    ::testing::internal::CaptureStdout();
    const QString brokenOut = updateSlideJSON(broken, 0, QStringLiteral("X"), std::nullopt);
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(brokenOut, broken);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Failed to update JSON: "))) << out.toStdString();
    EXPECT_EQ(out.count(QLatin1Char('\n')), 1);
}

// The reader used to stop at a NUL as if the input ended there; whatever
// follows a document makes the whole text invalid.
TEST(SlideJSONTools, BytesAfterTheDocumentMakeItInvalid)
{
    const QChar nul(0);
    const QString document = QStringLiteral(R"({"slides":[{"main":"A"}]})");
    EXPECT_TRUE(isValidSlideJSON(document));
    // The bare document was just shown to be valid, so each failure here is due to the tail alone.
    // A single NUL with nothing after it is enough.
    for (const QString& tail : {nul + QStringLiteral("{not json"), QString(nul), QStringLiteral(" x")}) {
        SCOPED_TRACE(tail.toStdString());
        EXPECT_FALSE(isValidSlideJSON(document + tail));
        const Printed p = parseCapturing(document + tail);
        EXPECT_TRUE(p.pairs.empty());
        EXPECT_TRUE(p.out.startsWith(QStringLiteral("❌ JSON parsing error: "))) << p.out.toStdString();
        EXPECT_EQ(updateSlideJSON(document + tail, 0, QStringLiteral("B"), std::nullopt), document + tail);
    }
    const QString array = QStringLiteral("[1]") + nul + QStringLiteral("xyz");
    EXPECT_EQ(prettyPrintedJSON(array), array);
    EXPECT_FALSE(OpenAIService::splitVariations(QStringLiteral("[{}]") + nul + QStringLiteral("[1]")).ok());
    // An escaped NUL inside a string is fine.
    EXPECT_TRUE(isValidSlideJSON(QStringLiteral(R"({"slides":[{"main":"A\u0000B"}]})")));
}

// Standard conformance cases: nothing invalid may pass as valid or be
// pretty-printed, and every valid object or array pretty-prints to the same value.
TEST(SlideJSONTools, ConformanceSuite)
{
    const QDir dir(QStringLiteral(FW_TESTDATA_DIR "/JSONTestSuite/test_parsing"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // A missing folder gives an empty list, and without this check the loop would pass without
    // testing anything.
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    int rejected = 0;
    int printed = 0;
    for (const QString& name : files) {
        // Names starting with n_ must be rejected and those starting with y_ accepted. Files with
        // another prefix are skipped, since they demand neither outcome.
        const bool mustReject = name.startsWith(QLatin1String("n_"));
        if (!mustReject && !name.startsWith(QLatin1String("y_")))
            continue;
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes);
        SCOPED_TRACE(name.toStdString());
        const QString pretty = prettyPrintedJSON(text);
        nlohmann::json whole;
        // The reader gets the raw bytes, whereas the text functions get the decoded string, in
        // which fromUtf8 has replaced malformed sequences.
        EXPECT_EQ(readJSON(bytes, whole, nullptr), !mustReject);
        if (mustReject) {
            EXPECT_FALSE(isValidSlideJSON(text));
            EXPECT_EQ(pretty, text);
            ++rejected;
            continue;
        }
        const auto original = nlohmann::json::parse(bytes.cbegin(), bytes.cend());
        // Scalars are valid JSON but are never laid out, so the checks on indentation do not apply
        // to them and they are not counted as printed.
        if (!original.is_object() && !original.is_array())
            continue;
        const std::string out = pretty.toStdString();
        const auto reread = nlohmann::json::parse(out);
        // NaN never occurs here; compare the values themselves.
        EXPECT_EQ(reread, original);
        // An empty object or array has no indented line to look for.
        if (!original.empty()) {
            EXPECT_THAT(out, HasSubstr("\n  "));
        }
        ++printed;
    }
    // These floors catch a truncated test folder or a changed naming scheme, either of which would
    // otherwise leave the loop with little to check.
    EXPECT_GT(rejected, 100);
    EXPECT_GT(printed, 50);
}
