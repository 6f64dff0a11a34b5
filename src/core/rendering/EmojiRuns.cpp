/*
 * Cuts a text into grapheme clusters, decides for each whether it shows as an emoji, and builds
 * the text to lay out with the emoji font set over those parts. shape walks the clusters and asks
 * isEmoji, which obeys explicit selectors first and falls back on the code point ranges. The
 * format ranges count positions in the output text, since dropped selectors shift everything after
 * them.
 */
#include "core/rendering/EmojiRuns.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <utility>

namespace fw::EmojiRuns {
namespace {

// Code points below U+1F000 that are emoji by default (Emoji_Presentation).
constexpr std::array<std::pair<char32_t, char32_t>, 33> basicEmoji{{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
}};

bool isDefaultEmoji(char32_t c)
{
    if (c >= 0x1F1E6 && c <= 0x1F1FF) // regional indicators (flags)
        return true;
    if (c >= 0x1F300 && c <= 0x1FAFF)
        return true;
    if (c == 0x1F004 || c == 0x1F0CF || c == 0x1F18E || (c >= 0x1F191 && c <= 0x1F19A))
        return true;
    return std::any_of(basicEmoji.begin(), basicEmoji.end(),
                       [c](const auto& r) { return c >= r.first && c <= r.second; });
}

} // namespace

bool isEmoji(QStringView cluster)
{
    if (cluster.isEmpty())
        return false;
    // UCS-4 joins surrogate pairs, so each entry is a whole code point that can be compared with
    // the ranges.
    const QList<uint> codes = cluster.toUcs4();
    // The first selector or keycap mark found decides. U+2764 is not in the table, so a heart
    // counts as an emoji only with U+FE0F after it; a bare digit 1 falls through and is plain
    // text.
    for (uint c : codes) {
        if (c == 0xFE0E) // text presentation asked for
            return false;
        if (c == 0xFE0F || c == 0x20E3) // emoji presentation, keycap
            return true;
    }
    return isDefaultEmoji(static_cast<char32_t>(codes.first()));
}

Shaped shape(const QString& text)
{
    Shaped out;
    out.text.reserve(text.size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary returns -1 past the end, which ends the loop.
    for (qsizetype end = graphemes.toNextBoundary(); end >= 0; end = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        start = end;
        if (cluster.isEmpty())
            continue;
        if (!isEmoji(cluster)) {
            out.text += cluster;
            continue;
        }
        const int at = static_cast<int>(out.text.size());
        for (QChar c : cluster)
            if (c.unicode() != 0xFE0F)
                out.text += c;
        // Measured after the selector is dropped: the keycap 1, U+FE0F, U+20E3 has three units in
        // the input and gets length 2.
        const int length = static_cast<int>(out.text.size()) - at;
        // Emoji that touch share one range: with a two-unit emoji at 0, a second one starts at 2 =
        // 0 + 2, and the range grows to length 4.
        if (!out.formats.isEmpty() && out.formats.last().start + out.formats.last().length == at) {
            out.formats.last().length += length;
        } else {
            QTextLayout::FormatRange range;
            range.start = at;
            range.length = length;
            range.format.setFontFamilies(QStringList{emojiFamily});
            out.formats.append(range);
        }
    }
    return out;
}

} // namespace fw::EmojiRuns
