#pragma once

#include "core/model/TextStyle.h"

#include <QColor>
#include <QString>
#include <vector>

namespace fw {

// The option rows shared by the style, box-colour and border pickers of the
// generator's settings panel and of the slide inspector. Build the pickers
// themselves with TextStylePicker and ColorOptionPicker.
namespace StylePickerRows {

// One row of a colour picker: its label and the colour it stands for.
struct ColorOption {
    QString label;
    QColor color;
};

// The label of a style's segment: its raw value capitalised ("Classic").
QString textStyleOption(TextStyle style);
// "White" (white), "Black" (black), in that order.
std::vector<ColorOption> boxColorOptions();
// "Border" (black), "No Border" (fully transparent), in that order.
std::vector<ColorOption> borderOptions();

// Whether two colours are the same value (RGBA, whatever their colour spec);
// two invalid colours are the same, an invalid and a valid one are not.
bool sameColor(const QColor& a, const QColor& b);

} // namespace StylePickerRows
} // namespace fw
