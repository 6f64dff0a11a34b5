#pragma once

#include <QString>

class QLabel;

namespace fw::LabelElision {

// Shows `fullText` on one line in `label`, elided with "…" to the label's
// width whenever that changes, so a long name never widens the panes or
// toolbars around it. The label asks for little width of its own: give it
// the stretch of its row. Accessible name and tool tip keep the full text.
void setElidedText(QLabel* label, const QString& fullText);

} // namespace fw::LabelElision
