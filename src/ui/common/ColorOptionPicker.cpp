/*
 * Translates between segment indexes and colours. With a binding, a pick travels through picked()
 * to setValue() and comes back through changed() to setColor(), which only moves the selection, so
 * the circle ends there.
 */
#include "ui/common/ColorOptionPicker.h"

#include "ui/common/ColorBinding.h"

namespace fw {

namespace {

QStringList labelsOf(const std::vector<StylePickerRows::ColorOption>& options)
{
    QStringList labels;
    for (const auto& option : options)
        labels << option.label;
    return labels;
}

} // namespace

// The base class is initialised before m_options, so labelsOf() reads the options before they are
// moved away.
ColorOptionPicker::ColorOptionPicker(const QString& title, std::vector<StylePickerRows::ColorOption> options,
                                     QWidget* parent)
    : SegmentedControl(title, labelsOf(options), parent), m_options(std::move(options))
{
    connect(this, &SegmentedControl::activated, this,
            [this](int index) { emit picked(m_options[size_t(index)].color); });
}

std::optional<QColor> ColorOptionPicker::color() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return m_options[size_t(currentIndex())].color;
}

void ColorOptionPicker::setColor(const QColor& color)
{
    // The first matching row wins if two share a colour.
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (StylePickerRows::sameColor(m_options[i].color, color)) {
            setCurrentIndex(int(i));
            return;
        }
    }
    setCurrentIndex(-1);
}

void ColorOptionPicker::bind(ColorBinding* binding)
{
    // Needed before connecting, as changed() reports later changes only.
    setColor(binding->value());
    connect(binding, &ColorBinding::changed, this, &ColorOptionPicker::setColor);
    connect(this, &ColorOptionPicker::picked, binding, &ColorBinding::setValue);
}

} // namespace fw
