#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace fw::PanelRows {

// The text styles of the generator's panels, from the application font.
QFont captionFont();
QFont headlineFont();
QFont monospacedBodyFont();

// Caption text in the secondary colour.
QLabel* caption(const QString& text, const QString& objectName, QWidget* parent);
// A system symbol drawn at `size` points, optionally tinted.
QLabel* symbol(const QString& name, int size, QWidget* parent, const QColor& tint = {});
// A label row: symbol and title, a flexible spacer, then the control.
QWidget* labelRow(const QString& title, const QString& symbolName, QWidget* control, QWidget* parent);
// A one-point divider; `colour` invalid means the palette's separator.
QWidget* divider(QWidget* parent, const QColor& colour = {});
// White at 10 % on a dark palette, the separator colour on a light one.
QColor faintDivider();

// Scale readout: the scale × 100 cut toward zero, then "%".
QString scaleReadout(double scale);

} // namespace fw::PanelRows
