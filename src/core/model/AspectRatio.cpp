/*
 * Maps canvas ratios to stored text, labels and numeric units, and stored text back to a ratio.
 */
#include "core/model/AspectRatio.h"

namespace fw::AspectRatios {

QString rawValue(AspectRatio ratio)
{
    switch (ratio) {
    case AspectRatio::tiktok: return QStringLiteral("9:16");
    case AspectRatio::instagram: return QStringLiteral("4:5");
    case AspectRatio::square: return QStringLiteral("1:1");
    }
    // Reached only by a value outside the enum, which then counts as 9:16, as in units().
    return QStringLiteral("9:16");
}

QString displayName(AspectRatio ratio)
{
    switch (ratio) {
    case AspectRatio::tiktok: return QStringLiteral("TikTok (9:16)");
    case AspectRatio::instagram: return QStringLiteral("Instagram (4:5)");
    case AspectRatio::square: return QStringLiteral("Square (1:1)");
    }
    return {};
}

std::optional<AspectRatio> fromRawValue(const QString& text)
{
    // Searching through rawValue() keeps both directions in step. The match is exact, so "9:16"
    // with a trailing space gives no value.
    for (AspectRatio r : allCases)
        if (rawValue(r) == text)
            return r;
    return std::nullopt;
}

QSizeF units(AspectRatio ratio)
{
    switch (ratio) {
    case AspectRatio::tiktok: return {9, 16};
    case AspectRatio::instagram: return {4, 5};
    case AspectRatio::square: return {1, 1};
    }
    return {9, 16};
}

} // namespace fw::AspectRatios
