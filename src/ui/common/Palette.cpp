/*
 * Looks each colour up in the application palette at the time of the call, so a result is a
 * snapshot and must be fetched again after a theme change. The two setters edit a copy of the
 * widget's own palette and put it back, which leaves its other roles as they were.
 */
#include "ui/common/Palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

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
    // Lightness runs from 0 to 1: a window grey of 32 out of 255 gives about 0.13, which counts as
    // dark.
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

void fillBackground(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace fw::Palette
