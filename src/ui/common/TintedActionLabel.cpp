/*
 * Paints a push button as a rounded tinted background with a symbol and a text centred together,
 * and leaves the clicking to QPushButton. sizeHint and paintEvent add up the same parts: a symbol
 * as tall as the font, m_spacing, the text, and verticalPadding on the left and right as well as
 * above and below. A change to one has to be made in the other, or the text is elided or off
 * centre at the button's preferred size.
 */
#include "ui/common/TintedActionLabel.h"

#include "core/rendering/ContinuousCorners.h"
#include "ui/common/Symbols.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace fw {

namespace {

int iconExtent(const QFontMetrics& metrics)
{
    return metrics.height();
}

} // namespace

TintedActionLabel::TintedActionLabel(const QString& symbol, const QString& text, const QColor& tint,
                                     QWidget* parent)
    : QPushButton(text, parent), m_symbol(symbol), m_foreground(tint)
{
    m_background = tint;
    // Scales the tint's own alpha: an opaque tint gives 0.2, one at 0.5 gives 0.1.
    m_background.setAlphaF(float(tint.alphaF() * backgroundOpacity));
    setIcon(Symbols::icon(symbol));
    setAccessibleName(text);
    setFlat(true);
    // Keeps a dialog from making this button the target of its Return key.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TintedActionLabel::setColors(const QColor& foreground, const QColor& background)
{
    m_foreground = foreground;
    m_background = background;
    update();
}

void TintedActionLabel::setSpacing(int spacing)
{
    m_spacing = spacing;
    // The gap is part of sizeHint, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize TintedActionLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int extent = iconExtent(metrics);
    const int width = extent + m_spacing + metrics.horizontalAdvance(text()) + 2 * verticalPadding;
    return {width, std::max(extent, metrics.height()) + 2 * verticalPadding};
}

QSize TintedActionLabel::minimumSizeHint() const
{
    // Leaves the text out, so a layout can narrow the button down to its symbol; the text is
    // elided on the way.
    return {iconExtent(fontMetrics()) + 2 * verticalPadding, sizeHint().height()};
}

void TintedActionLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    painter.fillPath(ContinuousCorners::roundedRect(frame, cornerRadius), m_background);
    if (isDown()) {
        // Pressed: a touch darker, like a plain button under the pointer.
        QColor shade = m_foreground;
        shade.setAlphaF(0.12f);
        painter.fillPath(ContinuousCorners::roundedRect(frame, cornerRadius), shade);
    }

    const QFontMetricsF metrics(font());
    const int extent = iconExtent(fontMetrics());
    // In a button 200 wide with a symbol of 16, a gap of 6 and a text of 41, the text may use 162,
    // the group is 63 wide and starts at 68.5, which is rounded to 69 for the symbol.
    const qreal available = std::max<qreal>(width() - 2 * verticalPadding - extent - m_spacing, 0);
    const qreal textWidth = std::min(std::ceil(metrics.horizontalAdvance(text())), available);
    const qreal left = (width() - (extent + m_spacing + textWidth)) / 2;
    const QRectF iconRect(std::round(left), (height() - extent) / 2, extent, extent);

    // The symbol in the foreground colour, whatever colour the theme drew it in.
    painter.drawImage(iconRect, Symbols::tinted(icon(), QSize(extent, extent), devicePixelRatioF(), m_foreground));

    painter.setPen(m_foreground);
    const QRectF textRect(iconRect.right() + m_spacing, 0, textWidth + 1, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, available));

    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ContinuousCorners::roundedRect(frame.adjusted(1, 1, -1, -1), cornerRadius - 1));
    }
}

void TintedActionLabel::keyPressEvent(QKeyEvent* event)
{
    // A focused action also runs on Return/Enter, as users of a panel expect.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace fw
