/*
 * Stacks a symbol, a title and an optional description, centred by equal stretches above and
 * below. The constructor does all the work: the symbol is tinted once, with the colour and pixel
 * ratio of that moment. The text getters read back from the labels, so no second copy is kept.
 */
#include "ui/common/EmptyStateView.h"

#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace fw {

namespace {

// SourceIn keeps the icon's transparency and replaces its colour, so the shape comes out in a
// single tint. The side is in logical units: 44 at a pixel ratio of 2 asks for 88 device pixels.
QPixmap tinted(const QIcon& icon, int side, qreal dpr, const QColor& colour)
{
    QPixmap pixmap = icon.pixmap(QSize(side, side), dpr);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

} // namespace

EmptyStateView::EmptyStateView(const QString& title, const QString& symbol, const QString& description,
                               QWidget* parent)
    : QWidget(parent), m_symbol(symbol)
{
    setAccessibleName(title);
    setAccessibleDescription(description);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("emptyStateSymbol"));
    image->setAccessibleName(symbol);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(tinted(Symbols::icon(symbol), 44, devicePixelRatioF(), Palette::secondaryLabel()));
    layout->addWidget(image);
    layout->addSpacing(6);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // Scales with the user's font, for example from 10 to 14 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    m_description = new QLabel(description, this);
    m_description->setObjectName(QStringLiteral("emptyStateDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    Palette::setTextColor(m_description, Palette::secondaryLabel());
    // A hidden label takes no room in the layout, and description() can still read its empty text.
    m_description->setVisible(!description.isEmpty());
    layout->addWidget(m_description);

    layout->addStretch(1);
}

QString EmptyStateView::title() const
{
    return m_title->text();
}

QString EmptyStateView::description() const
{
    return m_description->text();
}

} // namespace fw
