/*
 * Free functions that build the small widgets, fonts and texts shared by settings panels. They
 * keep no state; each widget is handed to the given parent, which then owns it.
 */
#include "ui/generator/PanelRows.h"

#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/SymbolLabel.h"
#include "ui/common/Symbols.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace fw::PanelRows {

QFont monospacedBodyFont()
{
    // Takes the family from the system's fixed font but the size from the application font, so it
    // matches the text around it.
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
    label->setFont(Fonts::caption(label->font()));
    Palette::setTextColor(label, Palette::secondaryLabel());
    return label;
}

QLabel* symbol(const QString& name, int size, QWidget* parent, const QColor& tint)
{
    auto* label = new QLabel(parent);
    // Without a parent, the application's pixel ratio is used.
    const qreal ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap pixmap = Symbols::icon(name).pixmap(QSize(size, size), ratio);
    QPainter painter(&pixmap);
    // Recolours the symbol through its own alpha. The painter must end before the label takes the
    // pixmap.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    painter.end();
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    label->setScaledContents(true);
    return label;
}

QWidget* labelRow(const QString& title, const QString& symbolName, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new SymbolLabel(title, symbolName, false, row);
    layout->addWidget(label, 1);
    // The control may be null, leaving a plain title row. Otherwise the row becomes its parent and
    // owner, and an accessible name set beforehand is kept.
    if (control) {
        control->setParent(row);
        layout->addWidget(control);
        label->textLabel()->setBuddy(control);
        if (control->accessibleName().isEmpty())
            control->setAccessibleName(title);
    }
    return row;
}

QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    Palette::fillBackground(line, Palette::separator());
    return line;
}

QString scaleReadout(double scale)
{
    // Truncates instead of rounding: 1.259 gives 125.9 and reads "125%".
    return QString::number(std::trunc(scale * 100), 'f', 0) + QLatin1Char('%');
}

} // namespace fw::PanelRows
