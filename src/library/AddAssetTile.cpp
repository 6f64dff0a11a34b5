/*
 * Draws a dashed rounded square with a plus in it and acts as a button. squareRect() is the shared
 * geometry: painting, hit testing and the focus ring all start from it, so a change there moves
 * them together.
 */
#include "library/AddAssetTile.h"

#include "app/Palette.h"
#include "app/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace fw {

AddAssetTile::AddAssetTile(int topInset, QWidget* parent) : QAbstractButton(parent), m_topInset(topInset)
{
    setObjectName(QStringLiteral("addAssetTile"));
    setAccessibleName(QStringLiteral("Add Assets"));
    setToolTip(QStringLiteral("Add Assets"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QRect AddAssetTile::squareRect() const
{
    return QRect((width() - side) / 2, m_topInset, side, side);
}

// Only the square reacts to the mouse; the rest of the widget around it does not.
bool AddAssetTile::hitButton(const QPoint& pos) const
{
    return squareRect().contains(pos);
}

void AddAssetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = Palette::secondaryLabel();

    // Stroked inside the border: the 2-point line sits 1 point in.
    const QRectF outline = QRectF(squareRect()).adjusted(1, 1, -1, -1);
    QPen pen(secondary, 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({5.0 / 2, 5.0 / 2}); // in line widths: 5 points on, 5 off
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The path runs 1 point inside the square, so its radius is 1 smaller to keep the stroke's
    // outer edge on cornerRadius.
    painter.drawRoundedRect(outline, cornerRadius - 1, cornerRadius - 1);

    // The plus, drawn in the secondary colour at about large-title size.
    constexpr int plus = 26;
    // QRect::center() rounds down for even sizes, hence the + 1: a square 100 wide at x 0 has
    // centre 49, so the plus starts at 37 and leaves 37 on both sides.
    const QRect symbol(squareRect().center().x() - plus / 2 + 1, squareRect().center().y() - plus / 2 + 1, plus,
                       plus);
    QPixmap pixmap = Symbols::icon(QStringLiteral("plus")).pixmap(symbol.size(), devicePixelRatioF());
    QPainter tint(&pixmap);
    // SourceIn keeps the icon's alpha and replaces its colour.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), secondary);
    tint.end();
    painter.drawPixmap(symbol, pixmap);

    if (hasFocus()) {
        QPen focus(palette().color(QPalette::Highlight), 2);
        painter.setPen(focus);
        painter.drawRoundedRect(QRectF(squareRect()).adjusted(-2, -2, 2, 2), cornerRadius + 2, cornerRadius + 2);
    }
}

} // namespace fw
