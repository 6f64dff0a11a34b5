#pragma once

#include <QColor>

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

} // namespace Palette
} // namespace fw
