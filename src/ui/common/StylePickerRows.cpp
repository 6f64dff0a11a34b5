/*
 * Supplies the labels and colours offered when picking a text style, and a comparison to match a
 * colour against them.
 */
#include "ui/common/StylePickerRows.h"

namespace fw::StylePickerRows {

QString textStyleOption(TextStyle style)
{
    const QString raw = TextStyles::rawValue(style);
    return raw.isEmpty() ? raw : raw.left(1).toUpper() + raw.mid(1);
}

std::vector<ColorOption> boxColorOptions()
{
    return {{QStringLiteral("White"), QColor(Qt::white)}, {QStringLiteral("Black"), QColor(Qt::black)}};
}

std::vector<ColorOption> borderOptions()
{
    return {{QStringLiteral("Border"), QColor(Qt::black)}, {QStringLiteral("No Border"), QColor(Qt::transparent)}};
}

bool sameColor(const QColor& a, const QColor& b)
{
    // Two invalid colours count as the same; an invalid one never matches a valid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Alpha is compared too, which keeps black and transparent apart.
    return a.toRgb().rgba64() == b.toRgb().rgba64();
}

} // namespace fw::StylePickerRows
