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

// The text to lay out and the format ranges that put every emoji cluster in
// the emoji font. U+FE0F is dropped inside emoji clusters: the emoji font
// shows them as emoji anyway, and the selector (which it does not map) would
// otherwise split keycaps and joined sequences across fonts.
struct Shaped {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};
Shaped shape(const QString& text);

} // namespace EmojiRuns
} // namespace fw
