/*
 * Lists the app's screens as rows under two headings and reports which one is selected. Each row
 * stores its screen under screenRole, so selection can read it back from the selected item, while
 * m_rows leads from a screen to its row. A choice by the user passes through
 * onItemSelectionChanged and leaves as selectionChanged; setSelection raises m_updating meanwhile,
 * so changes made by code stay silent.
 */
#include "ui/app/SidebarView.h"

#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fw {

namespace {

// Above Qt::UserRole, so it cannot clash with the roles Qt itself uses.
constexpr int screenRole = Qt::UserRole + 1;

QTreeWidgetItem* addSection(QTreeWidget* list, const QString& title)
{
    auto* section = new QTreeWidgetItem(list, QStringList{title});
    section->setFlags(Qt::ItemIsEnabled); // a heading: not selectable (and enabled, or its rows would not be)
    QFont font = section->font(0);
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    section->setFont(0, font);
    section->setForeground(0, Palette::secondaryLabel());
    section->setExpanded(true);
    return section;
}

bool isSelectable(const QModelIndex& index)
{
    return index.isValid() && (index.flags() & Qt::ItemIsSelectable);
}

// The rows list. A heading is never a stop: the arrow keys step over it to
// the next row, and a click on it keeps the selection, since landing there
// would clear the selection and throw the shown screen away.
class SidebarList final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        // The base class picks the target first; this override only corrects it when it lands on a
        // heading.
        const QModelIndex target = QTreeWidget::moveCursor(action, modifiers);
        if (!target.isValid() || isSelectable(target))
            return target;
        // The remaining actions, such as MoveDown, MovePageDown and MoveEnd, count as downwards.
        const bool upwards = action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveHome;
        // The search goes on in the direction of travel, then turns back. Up from the first row
        // lands on the top heading, finds nothing above it, and returns to that same first row.
        // Down from the last row under Resources passes the Playground heading to the row below
        // it.
        for (const bool up : {upwards, !upwards}) {
            for (QModelIndex i = step(target, up); i.isValid(); i = step(i, up))
                if (isSelectable(i))
                    return i;
        }
        // Reached only when no row can be selected at all; the cursor then stays put.
        return currentIndex();
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        // An invalid index, as from a click on the empty area, is left to the base class.
        if (index.isValid() && !isSelectable(index))
            return QItemSelectionModel::NoUpdate;
        return QTreeWidget::selectionCommand(index, event);
    }

private:
    QModelIndex step(const QModelIndex& from, bool up) const { return up ? indexAbove(from) : indexBelow(from); }
};

} // namespace

SidebarView::SidebarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebarView"));
    setAccessibleName(QStringLiteral("Sidebar"));
    setMinimumWidth(minimumColumnWidth);
    setMaximumWidth(maximumColumnWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);

    m_title = new QLabel(QStringLiteral("Framewright"), this);
    m_title->setObjectName(QStringLiteral("sidebarTitle"));
    m_title->setAccessibleName(QStringLiteral("Framewright"));
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_title);

    m_list = new SidebarList(this);
    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_list->setAccessibleName(QStringLiteral("Framewright"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // Users cannot fold a section, so the rows stay visible after expandAll below. The cursor
    // search relies on that, since indexAbove and indexBelow visit only visible rows.
    m_list->setItemsExpandable(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIndentation(8);
    m_list->setIconSize(QSize(16, 16));
    // Single selection: Ctrl+click on the selected row clears it.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    // A sidebar sits on the window background, not on a white list.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, Palette::windowBackground());
    m_list->setPalette(listPalette);
    layout->addWidget(m_list, 1);

    QTreeWidgetItem* resources = addSection(m_list, QStringLiteral("Resources"));
    QTreeWidgetItem* playground = addSection(m_list, QStringLiteral("Playground"));
    for (AppScreen screen : allAppScreens) {
        // Every screen but slideshows goes under Resources, including one newly added to
        // allAppScreens.
        QTreeWidgetItem* section = screen == AppScreen::slideshows ? playground : resources;
        auto* item = new QTreeWidgetItem(section, QStringList{appScreenTitle(screen)});
        item->setIcon(0, Symbols::icon(appScreenSymbol(screen)));
        item->setData(0, screenRole, int(screen));
        item->setData(0, Qt::AccessibleTextRole, appScreenTitle(screen));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The enum value is the index, so each screen's value must lie within m_rows.
        m_rows[int(screen)] = item;
    }
    m_list->expandAll();

    // Connected last, so filling the list reports nothing.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &SidebarView::onItemSelectionChanged);
}

QTreeWidgetItem* SidebarView::row(AppScreen screen) const
{
    return m_rows[int(screen)];
}

std::optional<AppScreen> SidebarView::selection() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const QVariant value = selected.first()->data(0, screenRole);
    // An item without the role is a heading, which stands for no screen.
    if (!value.isValid())
        return std::nullopt;
    return AppScreen(value.toInt());
}

void SidebarView::setSelection(std::optional<AppScreen> screen)
{
    // clearSelection and the calls after it each may fire itemSelectionChanged; the flag keeps
    // listeners from seeing a passing empty selection, which would make ContentView drop its
    // screen.
    m_updating = true;
    m_list->clearSelection();
    if (screen) {
        // The current row is where the arrow keys start from; being selected is a separate state,
        // so both are set.
        m_list->setCurrentItem(row(*screen));
        row(*screen)->setSelected(true);
    }
    m_updating = false;
}

void SidebarView::onItemSelectionChanged()
{
    // Deselecting the row by hand is reported too, as an empty optional.
    if (!m_updating)
        emit selectionChanged(selection());
}

} // namespace fw
