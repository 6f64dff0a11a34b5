#pragma once

#include "core/app/AppScreen.h"

#include <QWidget>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace fw {

// The navigation column: the title "Framewright" over the sections
// "Resources" (Assets, Collections) and "Playground" (Slideshows). It owns
// no state of its own beyond what is shown: the window's ContentView keeps
// the selection and is told of every change.
class SidebarView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 180;
    static constexpr int idealColumnWidth = 200;
    static constexpr int maximumColumnWidth = 220;

    explicit SidebarView(QWidget* parent = nullptr);

    std::optional<AppScreen> selection() const;
    // Shows the selection without reporting it back.
    void setSelection(std::optional<AppScreen> screen);

    QTreeWidget* list() const { return m_list; }
    QTreeWidgetItem* row(AppScreen screen) const;

signals:
    // A click changed the selection (nullopt: nothing selected).
    void selectionChanged(std::optional<fw::AppScreen> screen);

private:
    void onItemSelectionChanged();

    QLabel* m_title = nullptr;
    QTreeWidget* m_list = nullptr;
    QTreeWidgetItem* m_rows[allAppScreens.size()] = {};
    bool m_updating = false;
};

} // namespace fw
