#pragma once

#include "core/model/TextStyle.h"
#include "ui/common/SegmentedControl.h"

#include <optional>

namespace fw {

// Segmented picker over the text styles: one segment per style in case order
// (classic, boxed, modern, neon), labelled by StylePickerRows::textStyleOption.
// The caller binds it: setStyle() from its value, picked() back into it.
class TextStylePicker final : public SegmentedControl {
    Q_OBJECT
public:
    explicit TextStylePicker(const QString& title, QWidget* parent = nullptr);

    std::optional<TextStyle> style() const;
    // Shows the style as selected; emits nothing.
    void setStyle(TextStyle style);

signals:
    // The user picked a style.
    void picked(fw::TextStyle style);
};

} // namespace fw
