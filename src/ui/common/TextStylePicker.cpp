/*
 * Ties segments to text styles by position: the labels, the picked signal and the selection all go
 * by TextStyles::allCases, so an index means the same style in each.
 */
#include "ui/common/TextStylePicker.h"

#include "ui/common/StylePickerRows.h"

namespace fw {

namespace {

QStringList styleLabels()
{
    QStringList labels;
    for (TextStyle style : TextStyles::allCases)
        labels << StylePickerRows::textStyleOption(style);
    return labels;
}

} // namespace

TextStylePicker::TextStylePicker(const QString& title, QWidget* parent)
    : SegmentedControl(title, styleLabels(), parent)
{
    connect(this, &SegmentedControl::activated, this,
            [this](int index) { emit picked(TextStyles::allCases[size_t(index)]); });
}

std::optional<TextStyle> TextStylePicker::style() const
{
    // A negative index means that no segment is selected.
    if (currentIndex() < 0)
        return std::nullopt;
    return TextStyles::allCases[size_t(currentIndex())];
}

void TextStylePicker::setStyle(TextStyle style)
{
    const auto it = std::find(TextStyles::allCases.begin(), TextStyles::allCases.end(), style);
    setCurrentIndex(int(it - TextStyles::allCases.begin()));
}

} // namespace fw
