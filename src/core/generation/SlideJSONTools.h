#pragma once

#include "core/generation/SlideContentJSON.h"

#include <QString>
#include <optional>
#include <vector>

namespace fw {

// The text tools of the slide-content document. Stateless; every call parses
// its text afresh. Only parseSlides and updateSlideJSON print (on failure).

// True when the trimmed text begins with "{" and decodes as SlideContentJSON.
bool isValidSlideJSON(const QString& text);

// Any JSON object or array re-written indented, "/" unescaped, keys in input
// order; anything else (bare scalars, invalid JSON, nesting deeper than
// kMaxJsonNesting) is returned unchanged.
QString prettyPrintedJSON(const QString& text);

// Replaces each line break inside a JSON string literal by backslash-n. Works
// on grapheme clusters, so CR LF becomes one backslash-n. Never fails.
QString escapeNewlinesInStrings(const QString& text);

// JSON (trimmed text begins with "{") gives one pair per entry, or none after
// printing the two-line parse error; plain text gives one pair per non-empty
// line, trimmed of white space.
std::vector<SlideTextPair> parseSlides(const QString& text);

// Replaces the main text and/or the subtitle of entry `index` and returns the
// document re-encoded; plain text, an index out of range and undecodable JSON
// (the latter after printing "Failed to update JSON: ...") give the text back.
QString updateSlideJSON(const QString& text, qint64 index, const std::optional<QString>& main,
                        const std::optional<QString>& subtitle);

} // namespace fw
