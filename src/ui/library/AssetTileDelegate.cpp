/*
 * Lays out and paints asset tiles from a style and the cell geometry that the grid sets
 * beforehand. Painting asks the image cache for the tile's picture, then draws shadow, picture or
 * grey placeholder, tick, focus ring and caption in the places that the rectangle methods compute.
 * Shadow, placeholder and rounded pictures are kept as ready images and made again when the device
 * pixel ratio changes. Painting is const, so these caches and the list of painted spinners are
 * mutable; the grid empties that list to learn where to repaint.
 */
#include "ui/library/AssetTileDelegate.h"

#include "ui/common/Palette.h"
#include "ui/library/AssetGridModel.h"
#include "ui/common/LoadedImageView.h"
#include "ui/common/TileImageCache.h"
#include "core/rendering/ContinuousCorners.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace fw {

namespace {
// Room round the tile in the shadow image. The widest shadow layer reaches 2.1 points out, so it
// fits without being cut off.
constexpr qreal shadowMargin = 4;
constexpr qreal placeholderOpacity = 0.2; // of the grey placeholder
constexpr int renderedTiles = 100; // a screen or two; re-rendering one is cheap
} // namespace

AssetTileStyle AssetTileStyle::library()
{
    AssetTileStyle s;
    s.imageSide = 150;
    s.cornerRadius = 12;
    s.shadow = true;
    s.spinner = true;
    s.captionCentered = true;
    s.captionSecondary = true;
    s.captionSpacing = 8;
    return s;
}

// Shadow, spinner and ticks keep their default of off. The leading caption makes the image's
// position depend on the width of the name, see imageRect.
AssetTileStyle AssetTileStyle::collection()
{
    AssetTileStyle s;
    s.imageSide = 150;
    s.cornerRadius = 8;
    s.captionCentered = false;
    s.captionSecondary = false;
    s.captionSpacing = 8;
    return s;
}

AssetTileStyle AssetTileStyle::sheet()
{
    AssetTileStyle s;
    s.imageSide = 100;
    s.cornerRadius = 8;
    // Without a caption the other caption settings are not used, and imageRect centres the image.
    s.caption = false;
    s.ticks = true;
    return s;
}

AssetTileDelegate::AssetTileDelegate(const AssetTileStyle& style, TileImageCache& images, QObject* parent)
    : QStyledItemDelegate(parent), m_style(style), m_images(images)
{
    // Entries are inserted at the default cost of 1, so the maximum cost is a number of tiles.
    m_rendered.setMaxCost(renderedTiles);
}

QFont AssetTileDelegate::captionFont(const QFont& base)
{
    QFont font = base;
    // A font sized in pixels reports a point size of -1 and is scaled in pixels instead. A 16
    // pixel font becomes 13, and a 9 pixel font stops at 8 so that it stays legible.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * 0.85);
    else
        font.setPixelSize(std::max(8, int(base.pixelSize() * 0.85)));
    return font;
}

// Only stores the values. Each index then reports the same cell through sizeHint, and the
// rectangle methods use the column and inset, so the three must belong to one layout.
void AssetTileDelegate::setCellGeometry(QSize cell, int columnWidth, int topInset)
{
    m_cell = cell;
    m_columnWidth = columnWidth;
    m_topInset = topInset;
}

// With the library style this is 150 + 8 plus one line of the caption font. The top inset is not
// part of it.
int AssetTileDelegate::tileHeight(const QFont& font) const
{
    int height = m_style.imageSide;
    if (m_style.caption)
        height += m_style.captionSpacing + QFontMetrics(captionFont(font)).height();
    return height;
}

QList<QRect> AssetTileDelegate::takePaintedSpinners()
{
    // Taking the list also empties it, so a spinner that has scrolled away or finished loading is
    // not reported again unless it is painted again.
    return std::exchange(m_paintedSpinners, {});
}

namespace {

// The column of a cell: centred in it, as wide as the grid's column.
QRect columnRect(const QRect& cell, int columnWidth, int topInset)
{
    // A cell narrower than the column limits the width. A 190 point cell with a 170 point column
    // leaves 10 points on each side.
    const int width = std::min(columnWidth, cell.width());
    return QRect(cell.x() + (cell.width() - width) / 2, cell.y() + topInset, width, cell.height() - topInset);
}

QPainterPath roundedSquare(const QRectF& rect, qreal radius)
{
    return ContinuousCorners::roundedRect(rect, radius);
}

} // namespace

// The cell, name and font must be the ones used for painting, or the result will not match what is
// on screen. With a leading caption, a longer name moves the image.
QRect AssetTileDelegate::imageRect(const QRect& cell, const QString& name, const QFont& font) const
{
    const QRect column = columnRect(cell, m_columnWidth, m_topInset);
    const int side = m_style.imageSide;
    if (m_style.captionCentered || !m_style.caption)
        return QRect(column.x() + (column.width() - side) / 2, column.y(), side, side);
    // Leading stack: as wide as its widest line (up to the column), centred
    // in the column, the image at its leading edge.
    const int textWidth = QFontMetrics(captionFont(font)).horizontalAdvance(name);
    // The upper limit is at least the image side, because std::clamp needs its bounds in order
    // even when the column is narrower than the image. With a side of 150 and a column of 170, a
    // 90 point name gives 150 and an offset of 10, a 160 point name gives 160 and an offset of 5,
    // and a 400 point name gives 170 and no offset.
    const int stackWidth = std::clamp(textWidth, side, std::max(side, column.width()));
    const int x = column.x() + (column.width() - stackWidth) / 2;
    return QRect(x, column.y(), side, side);
}

QRect AssetTileDelegate::captionRect(const QRect& cell, const QString& name, const QFont& font) const
{
    if (!m_style.caption)
        return {};
    const QRect column = columnRect(cell, m_columnWidth, m_topInset);
    const QRect image = imageRect(cell, name, font);
    const int height = QFontMetrics(captionFont(font)).height();
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to step past it.
    const int y = image.bottom() + 1 + m_style.captionSpacing;
    if (m_style.captionCentered)
        return QRect(column.x(), y, column.width(), height);
    // Runs from the image's leading edge to the end of the column, and is never narrower than the
    // image. A name that fits the column is therefore not elided, while a longer one is cut at the
    // column's edge.
    const int stackWidth = std::max(image.width(), std::min(column.right() + 1 - image.x(), column.width()));
    return QRect(image.x(), y, stackWidth, height);
}

void AssetTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const QRect image = imageRect(option.rect, name, option.font);
    if (index.data(AssetGridModel::AddTileRole).toBool()) {
        // The add tile is a button of its own; only the grid's focus ring,
        // when the arrow keys have reached it, is drawn here.
        if (option.state & QStyle::State_HasFocus)
            paintFocusRing(painter, option, image);
        return;
    }
    const QString path = index.data(AssetGridModel::FilePathRole).toString();
    // The model's tick counts only in a style that shows ticks.
    const bool ticked = m_style.ticks && index.data(AssetGridModel::TickedRole).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintImage(painter, image, path, index.row(), ticked);
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(painter, option, image);

    if (m_style.caption) {
        const QFont font = captionFont(option.font);
        const QRect caption = captionRect(option.rect, name, option.font);
        painter->setFont(font);
        painter->setPen(m_style.captionSecondary ? Palette::secondaryLabel() : Palette::label());
        const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideRight, caption.width());
        // No clipping: glyphs such as "_" reach below the font's descent.
        painter->drawText(caption, Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter
                                       | (m_style.captionCentered ? Qt::AlignHCenter : Qt::AlignLeft),
                          shown);
    }
    painter->restore();
}

const QImage& AssetTileDelegate::shadowImage(qreal dpr) const
{
    // One image is kept, for the ratio last used; moving to a screen with another ratio makes it
    // again.
    if (m_shadow.isNull() || !qFuzzyCompare(m_shadow.devicePixelRatio(), dpr)) {
        // A soft dark edge of about 2 points all round, without offset, kept
        // outside the tile so it never darkens a see-through placeholder.
        const QRectF square(shadowMargin, shadowMargin, m_style.imageSide, m_style.imageSide);
        // The size is in device pixels, rounded up so that no edge is lost. For a side of 150 it
        // is 158 pixels at ratio 1 and 316 at ratio 2.
        const int side = int(std::ceil((m_style.imageSide + 2 * shadowMargin) * dpr));
        m_shadow = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_shadow.setDevicePixelRatio(dpr);
        m_shadow.fill(Qt::transparent);
        QPainter painter(&m_shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Three layers from the widest inwards, with alpha 7, 14 and 21 and outsets of 2.1, 1.4
        // and 0.7 points. They overlap, so the shadow is darkest next to the tile. The corner
        // radius grows with the outset to keep the curves parallel.
        for (int i = 3; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, 28 - i * 7));
            painter.drawPath(roundedSquare(square.adjusted(-i * 0.7, -i * 0.7, i * 0.7, i * 0.7),
                                           m_style.cornerRadius + i * 0.7));
        }
        // Clear mode erases whatever the shape covers, so the brush colour does not matter. This
        // cuts the tile's own area out of the shadow.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setBrush(Qt::black);
        painter.drawPath(roundedSquare(square, m_style.cornerRadius));
    }
    return m_shadow;
}

const QImage& AssetTileDelegate::placeholderImage(qreal dpr) const
{
    if (m_placeholder.isNull() || !qFuzzyCompare(m_placeholder.devicePixelRatio(), dpr))
        m_placeholder = roundedTile(dpr, [](QPainter& painter, const QRectF& frame) {
            LoadedImageView::grayImagePlaceholder(painter, frame);
        });
    return m_placeholder;
}

// The draw callback works in points from the top left corner, since the image carries the pixel
// ratio, and may fill the whole frame because the clip rounds it.
QImage AssetTileDelegate::roundedTile(qreal dpr, const std::function<void(QPainter&, const QRectF&)>& draw) const
{
    const int side = int(std::ceil(m_style.imageSide * dpr));
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, m_style.imageSide, m_style.imageSide);
    painter.setClipPath(roundedSquare(frame, m_style.cornerRadius));
    draw(painter, frame);
    return tile;
}

void AssetTileDelegate::paintImage(QPainter* painter, const QRectF& rect, const QString& path, int row,
                                   bool ticked) const
{
    // Tiles are drawn from images made once (the shadow, the grey) or once
    // per loaded picture (scaled, filled and rounded), so scrolling only copies.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The row goes along with the path to the cache. A picture that is still loading, has failed
    // or is null takes the placeholder branch below.
    const LoadedImage& image = m_images.image(path, row);
    const bool loaded = image.phase() == LoadedImage::Phase::success && !image.image().isNull();
    if (m_style.shadow) {
        // The shadow is cast by what the tile shows: the grey placeholder
        // (20 % opaque) casts only a fifth of a picture's.
        painter->save();
        painter->setOpacity(loaded ? 1.0 : placeholderOpacity);
        painter->drawImage(rect.topLeft() - QPointF(shadowMargin, shadowMargin), shadowImage(dpr));
        painter->restore();
    }

    painter->save();
    if (ticked)
        painter->setOpacity(0.6);
    if (loaded) {
        // The key identifies the picture's content, not its path or row, so a reloaded picture
        // gets a new key and is rendered afresh, and the old entry leaves as the cache fills.
        const qint64 key = image.image().cacheKey();
        QImage* rendered = m_rendered.object(key);
        if (!rendered || !qFuzzyCompare(rendered->devicePixelRatio(), dpr)) {
            rendered = new QImage(roundedTile(dpr, [&image](QPainter& p, const QRectF& frame) {
                LoadedImageView::resizableLoadedImage(p, frame, image.image());
            }));
            // The cache takes ownership and deletes an entry of another pixel ratio under the same
            // key. It may drop other tiles, but not this one, whose cost is below the maximum, so
            // the pointer stays good for the draw below.
            m_rendered.insert(key, rendered);
        }
        painter->drawImage(rect.topLeft(), *rendered);
    } else {
        painter->drawImage(rect.topLeft(), placeholderImage(dpr));
        if (m_style.spinner) {
            LoadedImageView::progressIndicator(*painter, rect.center(), 20.0, m_spinnerStep);
            // A 24 point square about the centre, grown outwards to whole pixels. The grid
            // repaints just these rectangles to turn the spinner.
            m_paintedSpinners << QRectF(rect.center() - QPointF(12, 12), QSizeF(24, 24)).toAlignedRect();
        }
    }
    painter->restore();

    // Drawn after the restore, so the tick keeps full strength over the faded picture.
    if (ticked)
        paintTick(painter, rect);
}

void AssetTileDelegate::paintFocusRing(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QRect& imageRect) const
{
    // Round the tile the keys act on, as on the add tile.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The 2 point pen runs along a path 2 points outside the image, so the ring covers 1 to 3
    // points out and leaves a small gap. The radius grows by the same 2 points, from 12 to 14 in
    // the library.
    painter->drawPath(roundedSquare(QRectF(imageRect).adjusted(-2, -2, 2, 2), m_style.cornerRadius + 2));
    painter->restore();
}

void AssetTileDelegate::paintTick(QPainter* painter, const QRectF& imageRect) const
{
    // A filled blue circle with a white check, on a white disc, 4 points in
    // from the bottom-trailing corner.
    constexpr qreal symbol = 20;
    // On a 100 point image at the origin the disc runs from 76 to 96 both ways.
    const QRectF disc(imageRect.right() - 4 - symbol, imageRect.bottom() - 4 - symbol, symbol, symbol);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(disc);
    painter->setBrush(QColor(0, 122, 255));
    // The inset of 1 point leaves the white disc showing as a thin rim.
    painter->drawEllipse(disc.adjusted(1, 1, -1, -1));
    QPainterPath check;
    // The check's points are fractions of the symbol, so it scales with it: at 20 points they lie
    // at (5.6, 10.4), (8.8, 13.6) and (14.4, 6.8) inside the disc.
    check.moveTo(disc.left() + symbol * 0.28, disc.top() + symbol * 0.52);
    check.lineTo(disc.left() + symbol * 0.44, disc.top() + symbol * 0.68);
    check.lineTo(disc.left() + symbol * 0.72, disc.top() + symbol * 0.34);
    painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(check);
    painter->restore();
}

QSize AssetTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_cell;
}

} // namespace fw
