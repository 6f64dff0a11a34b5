#include "ui/common/Palette.h"

#include <QGuiApplication>
#include <QPalette>

namespace fw::Palette {

QColor windowBackground()
{
    return QGuiApplication::palette().color(QPalette::Window);
}

QColor controlBackground()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor textBackground()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor separator()
{
    return QGuiApplication::palette().color(QPalette::Mid);
}

QColor label()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor secondaryLabel()
{
    QColor color = label();
    color.setAlphaF(0.5f);
    return color;
}

bool isDark()
{
    return windowBackground().lightnessF() < 0.5f;
}

QColor emphasisLabel()
{
    return isDark() ? QColor(Qt::white) : label();
}

QColor divider()
{
    if (!isDark())
        return separator();
    QColor white(Qt::white);
    white.setAlphaF(0.1f);
    return white;
}

} // namespace fw::Palette
