#pragma once

#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

namespace fw {

// Canvas ratio of a slideshow (width : height); stored as its raw value text.
enum class AspectRatio { tiktok, instagram, square };

namespace AspectRatios {
inline constexpr std::array<AspectRatio, 3> allCases{AspectRatio::tiktok, AspectRatio::instagram,
                                                     AspectRatio::square};
QString rawValue(AspectRatio ratio);    // "9:16", "4:5", "1:1"
QString displayName(AspectRatio ratio); // "TikTok (9:16)", ...
// Exactly one of the raw values, else no value.
std::optional<AspectRatio> fromRawValue(const QString& text);
// Width and height units: 9x16, 4x5, 1x1.
QSizeF units(AspectRatio ratio);
} // namespace AspectRatios

} // namespace fw
