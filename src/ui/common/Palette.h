#pragma once

#include <QColor>

class QWidget;

namespace fw {

// The named interface colours, read from the application palette so they
// follow light and dark themes. Defined here once; widgets never pick their
// own greys.
namespace Palette {

QColor windowBackground();  // behind everything: QPalette::Window
QColor controlBackground(); // lists, cards, large controls: QPalette::Base
QColor textBackground();    // text fields and editors: QPalette::Base
QColor separator();         // hairlines and outlines: QPalette::Mid
QColor label();             // primary text: QPalette::WindowText
QColor secondaryLabel();    // captions and hints: window text at half opacity

// Whether the palette is a dark appearance (its window colour is dark).
bool isDark();
// Text designed as white on a system background: white on a dark palette, the
// label colour on a light one, so it never vanishes.
QColor emphasisLabel();
// Dividers designed as white at 10 %: that on a dark palette, the separator
// colour on a light one.
QColor divider();

// Fills the widget's background with `color` (its window role).
void fillBackground(QWidget* widget, const QColor& color);
// Draws the widget's text (a label's) in `color` (its window-text role).
void setTextColor(QWidget* widget, const QColor& color);

} // namespace Palette
} // namespace fw
