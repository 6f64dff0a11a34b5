/*
 * Shows a symbol and a text side by side in one row. A small internal widget paints the symbol as
 * a square as tall as the label's font and takes its colour from the palette at each paint, while
 * a QLabel shows the text.
 */
#include "ui/common/SymbolLabel.h"

#include "ui/common/Fonts.h"
#include "ui/common/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace fw {

namespace {

// The symbol, tinted at paint time so it follows the palette.
class SymbolView final : public QWidget {
public:
    SymbolView(const QString& symbol, int extent, QWidget* parent) : QWidget(parent), m_icon(Symbols::icon(symbol))
    {
        setFixedSize(extent, extent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QRectF(rect()), Symbols::tinted(m_icon, size(), devicePixelRatioF(),
                                                          palette().color(QPalette::WindowText)));
    }

private:
    QIcon m_icon;
};

} // namespace

SymbolLabel::SymbolLabel(const QString& text, const QString& symbol, bool caption, QWidget* parent)
    : QWidget(parent), m_symbol(symbol)
{
    setAccessibleName(text);
    // The font is set before the metrics are read and the children are made, so the caption font
    // decides the symbol's size.
    if (caption)
        setFont(Fonts::caption(font()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const int extent = fontMetrics().height();
    m_icon = new SymbolView(symbol, extent, this);
    m_icon->setObjectName(QStringLiteral("symbolLabelIcon"));
    layout->addWidget(m_icon);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("symbolLabelText"));
    // Plain text keeps the QLabel from reading tags in the text as markup.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text);
    layout->addStretch(1);
}

QString SymbolLabel::text() const
{
    return m_text->text();
}

} // namespace fw
