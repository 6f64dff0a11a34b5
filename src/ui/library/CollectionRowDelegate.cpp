/*
 * Draws a collection row in layers: the style paints the background, then the folder, the count
 * and the name go on top. The count is measured before the name, which is elided to the width left
 * between folder and count. Both folder pixmaps are tinted once in the constructor, so painting
 * only chooses between them.
 */
#include "ui/library/CollectionRowDelegate.h"

#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"
#include "ui/library/CollectionListModel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>

namespace fw {

namespace {
constexpr int iconSide = 16;
constexpr int padding = 8;
constexpr int spacing = 8;
const QColor systemBlue(0, 122, 255);
} // namespace

CollectionRowDelegate::CollectionRowDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // The application's ratio is the highest of all screens, so the folder has enough pixels for
    // the sharpest one.
    const qreal dpr = qApp->devicePixelRatio();
    const QPixmap folder = Symbols::icon(QStringLiteral("folder.fill")).pixmap(QSize(iconSide, iconSide), dpr);
    const auto tinted = [&folder](const QColor& colour) {
        QPixmap pixmap = folder;
        QPainter tint(&pixmap);
        // SourceIn keeps the alpha of the pixels already there and replaces their colour, so the
        // fill takes the folder's shape.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), colour);
        return pixmap;
    };
    m_folder = tinted(systemBlue);
    m_selectedFolder = tinted(QGuiApplication::palette().color(QPalette::HighlightedText));
}

void CollectionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Without text and icon the style draws just the background and selection; otherwise the name
    // would appear twice.
    background.text.clear();
    background.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QRect row = option.rect.adjusted(padding, 0, -padding, 0);
    // Restored at the end, so the pens set here do not carry over into the next row.
    painter->save();
    const QRect icon(row.left(), row.center().y() - iconSide / 2, iconSide, iconSide);
    painter->drawPixmap(icon, selected ? m_selectedFolder : m_folder);

    const QString count = QString::number(index.data(CollectionListModel::AssetCountRole).toInt());
    const QFontMetrics metrics(option.font);
    const int countWidth = metrics.horizontalAdvance(count);
    const QRect countRect(row.right() - countWidth, row.top(), countWidth, row.height());
    QColor secondary = selected ? option.palette.color(QPalette::HighlightedText) : Palette::secondaryLabel();
    if (selected)
        secondary.setAlphaF(0.75f);
    painter->setPen(secondary);
    painter->drawText(countRect, Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine | Qt::TextDontClip, count);

    // In a row 260 wide at x 0 with a count 14 wide, the icon covers 8 to 23 and the count starts
    // at 237. The name then starts at 32 and is 197 wide, ending at 228, 8 pixels short of the
    // count.
    const QRect nameRect(icon.right() + 1 + spacing, row.top(), countRect.left() - spacing - icon.right() - 1 - spacing,
                         row.height());
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : Palette::label());
    const QString name = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRect.width());
    painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, name);
    painter->restore();
}

QSize CollectionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The taller of icon and text plus 12: a font 15 high gives 28, one 20 high gives 32.
    return QSize(200, std::max(iconSide, QFontMetrics(option.font).height()) + 12);
}

} // namespace fw
