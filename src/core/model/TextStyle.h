#pragma once

#include <QString>
#include <array>
#include <optional>

namespace fw {

// Visual style of a slide's text blocks; stored as its raw value.
enum class TextStyle { classic, boxed, modern, neon };

namespace TextStyles {
inline constexpr std::array<TextStyle, 4> allCases{TextStyle::classic, TextStyle::boxed, TextStyle::modern,
                                                   TextStyle::neon};
QString rawValue(TextStyle style);
// Exactly one of the raw values, else no value.
std::optional<TextStyle> fromRawValue(const QString& text);
} // namespace TextStyles

} // namespace fw
