/*
 * Turns text styles into fixed strings and back; the way back tries each style in allCases through
 * rawValue, so a new style must be added to both.
 */
#include "core/model/TextStyle.h"

namespace fw::TextStyles {

QString rawValue(TextStyle style)
{
    switch (style) {
    case TextStyle::classic: return QStringLiteral("classic");
    case TextStyle::boxed: return QStringLiteral("boxed");
    case TextStyle::modern: return QStringLiteral("modern");
    case TextStyle::neon: return QStringLiteral("neon");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("classic");
}

std::optional<TextStyle> fromRawValue(const QString& text)
{
    for (TextStyle s : allCases)
        if (rawValue(s) == text)
            return s;
    return std::nullopt;
}

} // namespace fw::TextStyles
