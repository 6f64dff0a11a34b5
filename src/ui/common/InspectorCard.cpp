/*
 * Shows an upper-case caption above a rounded box that holds one content widget. The constructor
 * builds the box and its layout before it calls setContent(), which relies on both and can later
 * swap the content. CardBox paints fill and outline itself, with colours fetched at each paint.
 */
#include "ui/common/InspectorCard.h"

#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace fw {

namespace {

// The box: fill and outline drawn by hand so every card matches exactly.
class CardBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the outline is inset by half its width to stay inside
        // the widget. The radius shrinks by the same amount to keep the corners parallel to the
        // fill's.
        const qreal half = InspectorCard::outlineWidth / 2;
        const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), InspectorCard::cornerRadius, InspectorCard::cornerRadius);
        QColor fill = Palette::controlBackground();
        // Halves the palette's own alpha, so an opaque colour is drawn at 0.5 and a translucent
        // one gets fainter still.
        fill.setAlphaF(fill.alphaF() * 0.5f);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(Palette::separator(), InspectorCard::outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, InspectorCard::cornerRadius - half, InspectorCard::cornerRadius - half);
    }
};

} // namespace

InspectorCard::InspectorCard(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("inspectorCard"));
    setAccessibleName(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    m_caption = new QLabel(title.toUpper(), this);
    m_caption->setObjectName(QStringLiteral("inspectorCardCaption"));
    // Keeps the original casing for assistive tools, as the visible text is upper-case.
    m_caption->setAccessibleName(title);
    m_caption->setTextFormat(Qt::PlainText);
    QFont font = Fonts::caption(m_caption->font());
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_caption->setFont(font);
    Palette::setTextColor(m_caption, Palette::secondaryLabel());
    layout->addWidget(m_caption, 0, Qt::AlignLeft);

    m_box = new CardBox(this);
    m_box->setObjectName(QStringLiteral("inspectorCardBox"));
    m_boxLayout = new QVBoxLayout(m_box);
    m_boxLayout->setContentsMargins(padding, padding, padding, padding);
    m_boxLayout->setSpacing(0);
    layout->addWidget(m_box);

    if (content)
        setContent(content);
}

void InspectorCard::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // The card owns its content, so the previous widget is destroyed here and pointers to it
    // become invalid. The check above keeps a repeated call from deleting the widget it was asked
    // to show; null empties the card.
    delete m_content;
    m_content = content;
    if (m_content)
        m_boxLayout->addWidget(m_content);
}

} // namespace fw
