#include "ui/generator/PanelRows.h"

#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace fw::PanelRows {

QFont captionFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(std::max<qreal>(font.pointSizeF() * 10.0 / 13.0, 7.0));
    return font;
}

QFont headlineFont()
{
    QFont font = QApplication::font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont monospacedBodyFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(QApplication::font().pointSizeF());
    return font;
}

QLabel* caption(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(captionFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryLabel());
    label->setPalette(palette);
    return label;
}

QLabel* symbol(const QString& name, int size, QWidget* parent, const QColor& tint)
{
    auto* label = new QLabel(parent);
    const qreal ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap pixmap = Symbols::icon(name).pixmap(QSize(size, size), ratio);
    if (tint.isValid()) {
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
    }
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    label->setAccessibleName(name);
    return label;
}

QWidget* labelRow(const QString& title, const QString& symbolName, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(symbol(symbolName, 14, row, Palette::label()));
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(title);
    layout->addWidget(label);
    layout->addStretch(1);
    if (control) {
        control->setParent(row);
        layout->addWidget(control);
        label->setBuddy(control);
        if (control->accessibleName().isEmpty())
            control->setAccessibleName(title);
    }
    return row;
}

QWidget* divider(QWidget* parent, const QColor& colour)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour.isValid() ? colour : Palette::separator());
    line->setPalette(palette);
    return line;
}

QColor faintDivider()
{
    if (Palette::windowBackground().lightnessF() < 0.5)
        return QColor(255, 255, 255, 26);
    return Palette::separator();
}

QString scaleReadout(double scale)
{
    return QString::number(std::trunc(scale * 100), 'f', 0) + QLatin1Char('%');
}

} // namespace fw::PanelRows
