#include "ui/library/AssetGridView.h"

#include "ui/library/AssetGridModel.h"
#include "ui/common/TileImageCache.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace fw {

namespace {
constexpr int spinnerStepMs = 83; // a turn of 12 steps a second
constexpr int spinnerSteps = 12;
} // namespace

AssetGridView::AssetGridView(const AssetTileStyle& style, const Columns& columns, QWidget* parent)
    : QListView(parent), m_columns(columns)
{
    const qreal dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    m_images = new TileImageCache(int(std::ceil(style.imageSide * dpr)), nullptr, this);
    m_delegate = new AssetTileDelegate(style, *m_images, this);
    setItemDelegate(m_delegate);

    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setBackgroundRole(QPalette::Window);
    // With half the row spacing inside each cell, the rest of the edge padding
    // above and below the tiles.
    const int edge = std::max(0, m_columns.padding - m_columns.rowSpacing / 2);
    setViewportMargins(0, edge, 0, edge);

    connect(m_images, &TileImageCache::changed, this, [this] { viewport()->update(); });
    m_images->setRowWanted([this](int row) { return isRowNearView(row); });
    m_spinnerTimer.setInterval(spinnerStepMs);
    connect(&m_spinnerTimer, &QTimer::timeout, this, &AssetGridView::turnSpinner);
    updateColumns();
}

AssetGridView::~AssetGridView() = default;

void AssetGridView::updateColumns()
{
    // Worked out from the whole width, side margins included, since the
    // margins set below change the viewport's width.
    const QMargins margins = viewportMargins();
    const int width = std::max(1, viewport()->width() + margins.left() + margins.right());
    const int spacing = m_columns.spacing;
    const int available = std::max(m_columns.minimum, width - 2 * m_columns.padding);
    const int count = std::max(1, (available + spacing) / (m_columns.minimum + spacing));
    int column = (available - (count - 1) * spacing) / count;
    if (m_columns.maximum)
        column = std::min(column, *m_columns.maximum);
    column = std::max(column, m_columns.minimum);

    // Each cell is a column with half the spacing on either side; the side
    // margins centre the columns, leaving the padding at the edges (more
    // when the columns are at their widest). One pixel spare on the right
    // so the list never wraps a row early.
    const int cellWidth = column + spacing;
    const int columnsWidth = count * column + (count - 1) * spacing;
    const int left = std::max(0, (width - columnsWidth) / 2 - spacing / 2);
    const int right = std::max(0, width - left - count * cellWidth - 1);
    const int top = m_columns.rowSpacing / 2;
    const int cellHeight = top + m_delegate->tileHeight(font()) + (m_columns.rowSpacing - top);

    m_columnCount = count;
    m_columnWidth = column;
    m_delegate->setCellGeometry(QSize(cellWidth, cellHeight), column, top);
    if (margins.left() != left || margins.right() != right)
        setViewportMargins(left, margins.top(), right, margins.bottom());
    if (gridSize() != QSize(cellWidth, cellHeight))
        setGridSize(QSize(cellWidth, cellHeight));
}

bool AssetGridView::isRowNearView(int row) const
{
    // Rows within one screen above or below what is shown.
    const QSize cell = gridSize();
    if (row < 0 || cell.isEmpty() || m_columnCount < 1)
        return false;
    const int rowTop = (row / m_columnCount) * cell.height() - verticalOffset();
    const int height = viewport()->height();
    return rowTop + cell.height() >= -height && rowTop <= 2 * height;
}

void AssetGridView::resizeEvent(QResizeEvent* event)
{
    updateColumns();
    QListView::resizeEvent(event);
}

void AssetGridView::changeEvent(QEvent* event)
{
    // The caption's line height is part of every cell.
    if (event->type() == QEvent::FontChange)
        updateColumns();
    QListView::changeEvent(event);
}

void AssetGridView::paintEvent(QPaintEvent* event)
{
    m_delegate->setSpinnerStep(m_spinnerStep);
    m_delegate->takePaintedSpinners();
    QListView::paintEvent(event);
    // Keep turning only while a spinner is on screen.
    // Spinners outside the repainted region are still where they were.
    QList<QRect> spinners = m_delegate->takePaintedSpinners();
    for (const QRect& rect : std::as_const(m_spinnerRects))
        if (!event->region().intersects(rect) && viewport()->rect().intersects(rect))
            spinners << rect;
    m_spinnerRects = spinners;
    if (!m_spinnerRects.isEmpty()) {
        if (!m_spinnerTimer.isActive())
            m_spinnerTimer.start();
    } else {
        m_spinnerTimer.stop();
    }
}

void AssetGridView::scrollContentsBy(int dx, int dy)
{
    for (QRect& rect : m_spinnerRects)
        rect.translate(dx, dy);
    QListView::scrollContentsBy(dx, dy);
}

void AssetGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Every cell has the grid's size whatever its data, so a change only
    // repaints; the list view would otherwise measure every changed row again.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void AssetGridView::turnSpinner()
{
    m_spinnerStep = (m_spinnerStep + 1) % spinnerSteps;
    for (const QRect& rect : std::as_const(m_spinnerRects))
        viewport()->update(rect);
}

QRect AssetGridView::tileImageRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return m_delegate->imageRect(visualRect(index), index.data(Qt::DisplayRole).toString(), font());
}

QModelIndex AssetGridView::tileImageAt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid() || index.data(AssetGridModel::AddTileRole).toBool())
        return {};
    return tileImageRect(index).contains(viewportPoint) ? index : QModelIndex();
}

QModelIndex AssetGridView::tileAt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid() || index.data(AssetGridModel::AddTileRole).toBool())
        return {};
    const QString name = index.data(Qt::DisplayRole).toString();
    const QRect cell = visualRect(index);
    const QRect stack = m_delegate->imageRect(cell, name, font()) | m_delegate->captionRect(cell, name, font());
    return stack.contains(viewportPoint) ? index : QModelIndex();
}

} // namespace fw
