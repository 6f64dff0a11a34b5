/*
 * Stores a changed colour before announcing it, so slots that call value() get the new one.
 */
#include "ui/common/ColorBinding.h"

#include "ui/common/StylePickerRows.h"

namespace fw {

void ColorBinding::setValue(const QColor& color)
{
    if (StylePickerRows::sameColor(m_value, color))
        return;
    m_value = color;
    emit changed(m_value);
}

} // namespace fw
