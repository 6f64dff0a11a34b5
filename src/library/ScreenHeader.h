#pragma once

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace fw::ScreenHeader {

// The bold navigation title at the top of a screen or pane, as plain text.
QLabel* title(const QString& text, const QString& objectName, QWidget* parent);

// A flat header button showing its symbol beside its label.
QToolButton* button(const QString& text, const QString& symbol, const QString& objectName, QWidget* parent);

} // namespace fw::ScreenHeader
