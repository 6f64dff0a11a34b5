#pragma once

#include <QColor>
#include <QString>

namespace fw {

// Reads colour text leniently: blanks at the ends and every "#" ignored; exactly
// eight characters read as RRGGBBAA, any other length as RRGGBB. Never fails.
QColor colorFromHex(const QString& text);

// Writes "RRGGBB" for an opaque colour, "RRGGBBAA" otherwise (upper case,
// components truncated, not rounded). An invalid colour gives "FFFFFF".
QString hexFromColor(const QColor& color);

} // namespace fw
