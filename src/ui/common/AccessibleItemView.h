#pragma once

#include <QModelIndex>
#include <functional>

class QAbstractItemView;

namespace fw {

// What the items of one item view can be asked to do over AT-SPI. Unset
// actions are not offered.
struct AccessibleItemActions {
    using Action = std::function<void(const QModelIndex& item)>;
    Action press;    // "Press"
    Action toggle;   // "Toggle": the item is then checkable, checked when its Qt::CheckStateRole is Qt::Checked
    Action showMenu; // "ShowMenu": opens the item's context menu
};

// Gives the items (the rows of column 0) of an item view accessible
// interfaces of their own that offer these actions, in place of the
// toolkit's, which know only selection. A row that shows an index widget is
// that widget. The view's class must be one of the program's own (the
// toolkit's factory answers for its own classes first); actions set for the
// same view again are added to the earlier ones.
namespace AccessibleItemView {
void addActions(QAbstractItemView* view, const AccessibleItemActions& actions);
}

} // namespace fw
