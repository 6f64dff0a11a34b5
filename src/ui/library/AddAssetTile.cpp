#include "ui/library/AddAssetTile.h"

#include "ui/common/Palette.h"
#include "core/rendering/ContinuousCorners.h"

#include <QFocusEvent>
#include <QKeyEvent>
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

void AddAssetTile::focusInEvent(QFocusEvent* event)
{
    // The ring shows only for focus that came from the keyboard.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void AddAssetTile::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the tile too, as they do a dialog's buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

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
    painter.drawPath(ContinuousCorners::roundedRect(outline, cornerRadius - 1));

    // The plus, in the secondary colour at about large-title size.
    constexpr qreal arm = 11;
    const QPointF centre = QRectF(squareRect()).center();
    painter.setPen(QPen(secondary, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));

    if (hasFocus() && m_keyboardFocus) {
        QPen focus(palette().color(QPalette::Highlight), 2);
        painter.setPen(focus);
        painter.drawRoundedRect(QRectF(squareRect()).adjusted(-2, -2, 2, 2), cornerRadius + 2, cornerRadius + 2);
    }
}

} // namespace fw
