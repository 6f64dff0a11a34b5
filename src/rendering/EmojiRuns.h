#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

namespace fw {

// Finds the emoji in a text so they can be drawn from the colour emoji font
// even where the text font has a plain glyph of its own (a red heart with
// U+FE0F, keycaps, flags, skin tones and joined sequences stay whole).
namespace EmojiRuns {

inline const QString emojiFamily = QStringLiteral("Noto Color Emoji");

// Whether one grapheme cluster is shown as an emoji.
bool isEmoji(QStringView cluster);

// Format ranges that put every emoji cluster of `text` in the emoji font.
QList<QTextLayout::FormatRange> formats(const QString& text);

} // namespace EmojiRuns
} // namespace fw
