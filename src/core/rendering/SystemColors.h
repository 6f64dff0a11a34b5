#pragma once

#include <QColor>

namespace fw {

// The named system colours slide pictures use, defined once so that the
// screen and the exported PNG agree everywhere.
namespace SystemColors {

// Neutral grey behind slides without an image and under loading images.
inline QColor systemGray() { return QColor(142, 142, 147); }
// Glow colour of the neon text style; also the tint of batch-wide actions.
inline QColor systemPurple() { return QColor(175, 82, 222); }
// Tints of the inspector's action buttons and labels.
inline QColor systemBlue() { return QColor(0, 122, 255); }
inline QColor systemGreen() { return QColor(52, 199, 89); }
inline QColor systemRed() { return QColor(255, 59, 48); }

// The grey at the given opacity (0..1).
inline QColor systemGray(double opacity)
{
    QColor c = systemGray();
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The grey at 20 % that stands in for an image loading or unreadable.
inline QColor placeholderGray() { return systemGray(0.2); }

} // namespace SystemColors
} // namespace fw
