/*
 * Lets the user tick assets to add to a collection, without keeping the ticks itself. Clicks, keys
 * and assistive technology all end in the detail view's toggleSelection(); its sheetContentChanged
 * signal then runs refresh(), which reads the title, the available assets and the ticks anew.
 * Cancel and Add are likewise passed straight to the detail view.
 */
#include "ui/library/AddAssetsSheet.h"

#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "ui/library/CollectionDetailView.h"
#include "ui/library/LabelElision.h"
#include "ui/common/AccessibleItemView.h"
#include "ui/common/EmptyStateView.h"
#include "core/model/Collection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fw {

namespace {

// The grid fits as many columns as the minimum allows: 600 points between the edge paddings give
// (600 + 10) / (100 + 10) = 5 in whole numbers.
AssetGridView::Columns sheetColumns()
{
    AssetGridView::Columns columns;
    columns.minimum = 100;
    columns.spacing = 10;
    columns.rowSpacing = 10;
    return columns;
}

} // namespace

AddAssetsSheet::AddAssetsSheet(CollectionDetailView& detail) : QDialog(&detail), m_detail(detail)
{
    setObjectName(QStringLiteral("addAssetsSheet"));
    setWindowModality(Qt::WindowModal);
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Cancel, title, Add: the sheet's toolbar.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 10);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("addAssetsCancelButton"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    // A dialog's push buttons are auto-default unless told otherwise, and Cancel would then take
    // over Return while it has the focus. Off, Return stays with Add.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, &m_detail, &CollectionDetailView::cancelAddingAssets);
    bar->addWidget(m_cancel);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("addAssetsTitle"));
    // The title contains the collection's name; as plain text, a name such as "<b>Cats</b>" shows
    // as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    bar->addWidget(m_title, 1);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("addAssetsConfirmButton"));
    m_add->setAccessibleName(QStringLiteral("Add"));
    m_add->setDefault(true);
    connect(m_add, &QPushButton::clicked, &m_detail, &CollectionDetailView::confirmAddingAssets);
    bar->addWidget(m_add);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("addAssetsStack"));
    m_empty = new EmptyStateView(QStringLiteral("No Available Assets"), QStringLiteral("photo.badge.plus"),
                                 QStringLiteral("All assets are already in this collection or no assets exist"),
                                 m_stack);
    m_empty->setObjectName(QStringLiteral("noAvailableAssetsPlaceholder"));
    m_grid = new AssetGridView(AssetTileStyle::sheet(), sheetColumns(), m_stack);
    m_grid->setObjectName(QStringLiteral("addAssetsGrid"));
    m_grid->setAccessibleName(QStringLiteral("Available assets"));
    // No add tile, so each row is an asset and an empty list means there is nothing to offer.
    m_model = new AssetGridModel(false, this);
    m_grid->setModel(m_model);
    // Mouse events arrive at the viewport and key presses at the view itself, so the filter has to
    // sit on both.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    AccessibleItemActions tileActions;
    tileActions.toggle = [this](const QModelIndex& tile) { m_detail.toggleSelection(m_model->record(tile.row())); };
    AccessibleItemView::addActions(m_grid, tileActions);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_grid);
    layout->addWidget(m_stack, 1);

    // Connected to the sheet as receiver, so the connection ends with it. The direct call below
    // fills the sheet for the first time.
    connect(&m_detail, &CollectionDetailView::sheetContentChanged, this, &AddAssetsSheet::refresh);
    refresh();
}

void AddAssetsSheet::refresh()
{
    // The detail view must have a collection whenever this runs, as its name is read here.
    const QString title = QStringLiteral("Add Assets to ") + m_detail.collection()->name();
    LabelElision::setElidedText(m_title, title);
    setWindowTitle(title);
    setAccessibleName(title);

    // Rows before ticks, so that the change setTickedIds() announces spans the new rows.
    m_model->setRows(m_detail.availableAssets());
    m_model->setTickedIds(m_detail.selectedAssetIDs());
    // The cast gives both branches a common type; the two view classes do not convert to each
    // other.
    m_stack->setCurrentWidget(m_model->rows().empty() ? static_cast<QWidget*>(m_empty) : m_grid);
    // With nothing ticked there is nothing to add, and a disabled default button does not answer
    // Return either.
    m_add->setEnabled(!m_detail.selectedAssetIDs().isEmpty());
}

bool AddAssetsSheet::showsNoAvailableAssets() const
{
    return m_stack->currentWidget() == m_empty;
}

bool AddAssetsSheet::eventFilter(QObject* watched, QEvent* event)
{
    // A single click on a tile ticks or unticks it.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_grid->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Only the image counts: a click on the caption or between tiles gives an invalid
            // index and goes on to the default handling.
            const QModelIndex index = m_grid->tileImageAt(mouse->position().toPoint());
            if (index.isValid()) {
                m_detail.toggleSelection(m_model->record(index.row()));
                return true;
            }
        }
    }
    // Space or Return ticks the tile with the focus; Return does not reach
    // the dialog's default button while the tiles have the focus.
    if (event->type() == QEvent::KeyPress && watched == m_grid) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tickKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const QModelIndex current = m_grid->currentIndex();
        // Enter on the number pad carries KeypadModifier, so that one is ignored; with Ctrl, Shift
        // or Alt held the key is left to the grid.
        if (tickKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && current.isValid()) {
            m_detail.toggleSelection(m_model->record(current.row()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace fw
