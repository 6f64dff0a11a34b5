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

} // namespace fw::Palette
