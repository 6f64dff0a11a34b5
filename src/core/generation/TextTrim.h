#pragma once

#include <QString>

namespace fw {

// Character classes shared by the slide-text tools and the chat client.
// Line breaks: U+000A..U+000D, U+0085, U+2028, U+2029.
// White space: tab and the Unicode space separators (category Zs).
namespace TextTrim {

bool isLineBreak(char32_t c);
bool isWhiteSpace(char32_t c);

// Removes white space and line breaks from both ends.
QString trimmed(const QString& text);
// Removes white space only (line breaks stay) from both ends.
QString trimmedWhiteSpace(const QString& text);

} // namespace TextTrim
} // namespace fw
