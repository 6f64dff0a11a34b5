#pragma once

#include "ui/common/SegmentedControl.h"
#include "ui/common/StylePickerRows.h"

#include <QColor>
#include <optional>
#include <vector>

namespace fw {

class ColorBinding;

// Segmented picker over colour rows (StylePickerRows::boxColorOptions() or
// borderOptions()). The selection is the bound colour: a colour equal to none
// of the rows' colours selects no segment. The caller binds it: setColor()
// from its value, picked() back into it (or use ColorBinding::bind).
class ColorOptionPicker final : public SegmentedControl {
    Q_OBJECT
public:
    ColorOptionPicker(const QString& title, std::vector<StylePickerRows::ColorOption> options,
                      QWidget* parent = nullptr);

    const std::vector<StylePickerRows::ColorOption>& options() const { return m_options; }
    // The colour of the selected row, none when no row is selected.
    std::optional<QColor> color() const;
    // Selects the row of that colour, or none; emits nothing.
    void setColor(const QColor& color);
    // Binds the picker to a host's colour: shows its value now and whenever
    // it changes, and stores each pick into it. The binding must outlive the
    // picker or be destroyed with it.
    void bind(ColorBinding* binding);

signals:
    // The user picked a row; its colour.
    void picked(const QColor& color);

private:
    std::vector<StylePickerRows::ColorOption> m_options;
};

} // namespace fw
