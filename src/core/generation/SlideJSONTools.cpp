/*
 * Checks, reformats, reads and edits slide text that is either JSON or plain lines. For the slide
 * functions a leading brace after trimming decides which it is, and SlideContentJSON then does the
 * decoding. prettyPrintedJSON and escapeNewlinesInStrings bypass that type and know nothing of
 * slides. prettyPrintedJSON and updateSlideJSON hand back their input when they cannot do their
 * work.
 */
#include "core/generation/SlideJSONTools.h"

#include "core/generation/JsonNesting.h"
#include "core/generation/JsonRead.h"
#include "core/generation/TextTrim.h"
#include "core/model/PrintLine.h"

#include <QTextBoundaryFinder>
#include <nlohmann/json.hpp>

namespace fw {

namespace {

// Expects trimmed text; a blank line before the brace would make JSON pass for plain text.
bool startsWithBrace(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('{'));
}

} // namespace

bool isValidSlideJSON(const QString& text)
{
    const QString trimmed = TextTrim::trimmed(text);
    if (!startsWithBrace(trimmed))
        return false;
    return SlideContentJSON::decode(trimmed.toUtf8(), nullptr).has_value();
}

QString prettyPrintedJSON(const QString& text)
{
    nlohmann::ordered_json value;
    // Read as general JSON and not through SlideContentJSON, so keys that the slide type does not
    // know survive the reformatting.
    if (!readJSON(text.toUtf8(), value, nullptr))
        return text;
    if (!value.is_object() && !value.is_array())
        return text;
    if (isNestedDeeperThan(value, kMaxJsonNesting))
        return text;
    try {
        return QString::fromStdString(value.dump(2));
    } catch (const nlohmann::json::exception&) {
        return text;
    }
}

QString escapeNewlinesInStrings(const QString& text)
{
    QString result;
    result.reserve(text.size() + 16);
    bool inString = false;
    bool escaped = false; // the previous character is a backslash that escapes this one
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // toNextBoundary gives -1 when it finds no further boundary. Taking the rest as one piece
        // keeps the loop moving forward.
        if (end <= start)
            end = text.size();
        const QStringView current = QStringView(text).mid(start, end - start);
        // A quote after an odd run of backslashes is escaped; after an even run
        // (an escaped backslash) it ends the string as usual.
        if (current == u"\"" && !escaped)
            inString = !inString;
        // Must follow the quote test, which needs the flag left by the previous character. With
        // two backslashes and a quote the flag goes true, then false, so the quote closes the
        // string; with one backslash it is true and the quote stays content.
        escaped = current == u"\\" && !escaped;
        // Only the first code point of the cluster is examined. For CR LF that is the CR, so the
        // pair is replaced once.
        const char32_t first = current.at(0).isHighSurrogate() && current.size() > 1
                                   ? QChar::surrogateToUcs4(current.at(0), current.at(1))
                                   : char32_t(current.at(0).unicode());
        if (inString && TextTrim::isLineBreak(first))
            result += QLatin1String("\\n");
        else
            result += current;
        start = end;
    }
    return result;
}

std::vector<SlideTextPair> parseSlides(const QString& text)
{
    std::vector<SlideTextPair> pairs;
    const QString trimmed = TextTrim::trimmed(text);
    // A leading brace settles the matter: broken JSON gives no slides and is not read as plain
    // lines instead.
    if (startsWithBrace(trimmed)) {
        QString error;
        const auto document = SlideContentJSON::decode(trimmed.toUtf8(), &error);
        if (!document) {
            printLine(QStringLiteral("❌ JSON parsing error: ") + error);
            printLine(QStringLiteral("💡 Tip: Check for unescaped quotes, missing commas, or trailing commas"));
            return pairs;
        }
        pairs.reserve(document->slides.size());
        for (const SlideData& slide : document->slides)
            pairs.push_back({slide.main, slide.subtitle.value_or(QString())});
        return pairs;
    }
    // Plain text: every line-break character separates, so CR LF leaves an
    // empty piece between its two halves (dropped below).
    qsizetype pieceStart = 0;
    // Runs one step past the last character so that a final line without a line break is also cut
    // off. "a", two line breaks and "b" give the pieces "a", "" and "b", hence two pairs.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !TextTrim::isLineBreak(text.at(i).unicode()))
            continue;
        const QString piece = TextTrim::trimmedWhiteSpace(text.mid(pieceStart, i - pieceStart));
        if (!piece.isEmpty())
            pairs.push_back({piece, QString()});
        pieceStart = i + 1;
    }
    return pairs;
}

QString updateSlideJSON(const QString& text, qint64 index, const std::optional<QString>& main,
                        const std::optional<QString>& subtitle)
{
    const QString trimmed = TextTrim::trimmed(text);
    if (!startsWithBrace(trimmed))
        return text;
    QString error;
    auto document = SlideContentJSON::decode(trimmed.toUtf8(), &error);
    if (!document) {
        printLine(QStringLiteral("Failed to update JSON: ") + error);
        return text;
    }
    // Checked while still signed, because a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= qint64(document->slides.size()))
        return text;
    SlideData& slide = document->slides[std::size_t(index)];
    // nullopt leaves a text as it is, while an empty string replaces it with nothing.
    if (main)
        slide.main = *main;
    if (subtitle)
        slide.subtitle = *subtitle;
    // The result is written anew from the decoded slides, so the input's own spacing and its
    // unknown keys are not carried over.
    const auto encoded = document->encode(&error);
    if (!encoded) {
        printLine(QStringLiteral("Failed to update JSON: ") + error);
        return text;
    }
    return *encoded;
}

} // namespace fw
