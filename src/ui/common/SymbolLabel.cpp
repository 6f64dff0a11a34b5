#include "ui/common/SymbolLabel.h"

#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>

namespace fw {

SymbolLabel::SymbolLabel(const QString& text, const QString& symbol, bool caption, QWidget* parent)
    : QWidget(parent), m_symbol(symbol)
{
    setAccessibleName(text);
    if (caption)
        setFont(Fonts::caption(font()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const int extent = fontMetrics().height();
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("symbolLabelIcon"));
    m_icon->setPixmap(Symbols::icon(symbol).pixmap(QSize(extent, extent), devicePixelRatioF()));
    m_icon->setFixedSize(extent, extent);
    m_icon->setScaledContents(true);
    layout->addWidget(m_icon);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("symbolLabelText"));
    m_text->setTextFormat(Qt::PlainText);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Palette::label());
    m_text->setPalette(palette);
    layout->addWidget(m_text);
    layout->addStretch(1);
}

QString SymbolLabel::text() const
{
    return m_text->text();
}

} // namespace fw
