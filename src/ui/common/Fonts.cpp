/*
 * Changes copies of the body font: caption() turns 13 points into 10 and stops at 7.
 */
#include "ui/common/Fonts.h"

#include <algorithm>

namespace fw::Fonts {

QFont caption(const QFont& body)
{
    QFont font = body;
    font.setPointSizeF(std::max<qreal>(body.pointSizeF() * 10.0 / 13.0, 7.0));
    return font;
}

QFont headline(const QFont& body)
{
    QFont font = body;
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace fw::Fonts
