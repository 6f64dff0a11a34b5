#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace fw {

// System-symbol names used across the screens ("photo.stack", "trash", ...)
// mapped to freedesktop icon names, looked up in the icon theme.
namespace Symbols {

// Every symbol name the table knows.
QStringList names();

// The freedesktop icon name for a symbol; empty when the table has none.
QString themeIconName(const QString& symbol);

// The themed icon for a symbol. When neither the table nor the theme knows
// it, a neutral drawn placeholder, so a button never ends up blank.
QIcon icon(const QString& symbol);

// The icon drawn at `size` points for the device pixel ratio, every pixel in
// `color` (keeping the icon's coverage): monochrome symbols in a text colour.
QImage tinted(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& color);

} // namespace Symbols
} // namespace fw
