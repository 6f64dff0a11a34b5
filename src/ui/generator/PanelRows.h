#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace fw::PanelRows {

// The monospaced body font of the slide text and the readouts.
QFont monospacedBodyFont();

// Caption text in the secondary colour.
QLabel* caption(const QString& text, const QString& objectName, QWidget* parent);
// A system symbol drawn at `size` points in the given tint.
QLabel* symbol(const QString& name, int size, QWidget* parent, const QColor& tint);
// A label row: symbol and title, a flexible spacer, then the control.
QWidget* labelRow(const QString& title, const QString& symbolName, QWidget* control, QWidget* parent);
// A one-point line in the palette's separator colour.
QWidget* separator(QWidget* parent);

// Scale readout: the scale × 100 cut toward zero, then "%".
QString scaleReadout(double scale);

} // namespace fw::PanelRows
