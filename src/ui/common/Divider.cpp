/*
 * Paints a line of fixed height 1 that widens with its layout, asking for the palette colour at
 * each paint instead of storing it.
 */
#include "ui/common/Divider.h"

#include "ui/common/Palette.h"

#include <QPainter>

namespace fw {

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::divider());
}

} // namespace fw
