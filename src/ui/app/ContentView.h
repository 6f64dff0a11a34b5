#pragma once

#include "core/app/AppScreen.h"

#include <QMainWindow>
#include <optional>

class QAction;
class QSplitter;
class QVBoxLayout;

namespace fw {

class ModelContext;
class SidebarView;
class Updater;

// One window: the sidebar beside the detail column, which shows the selected
// screen, built afresh on every selection, or "Select an item". Each window
// has its own selection; all share the one store.
class ContentView final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int minimumContentWidth = 1200;
    static constexpr int minimumContentHeight = 700;

    // The updater is asked once, here, whether it can check; may be null.
    ContentView(ModelContext& context, Updater* updater, QWidget* parent = nullptr);
    ~ContentView() override;

    std::optional<AppScreen> selectedScreen() const { return m_selectedScreen; }
    void setSelectedScreen(std::optional<AppScreen> screen);

    SidebarView* sidebar() const { return m_sidebar; }
    QSplitter* splitter() const { return m_splitter; }
    // The screen (or the "Select an item" label) in the detail column.
    QWidget* detailScreen() const { return m_detail; }

    QAction* newWindowAction() const { return m_newWindowAction; }
    QAction* checkForUpdatesAction() const { return m_checkForUpdatesAction; }
    QAction* aboutAction() const { return m_aboutAction; }

signals:
    void newWindowRequested();

private:
    void buildMenus(Updater* updater);
    void onSidebarSelectionChanged(std::optional<AppScreen> screen);
    void showDetail();
    void showAbout();

    ModelContext& m_context;
    Updater* m_updater = nullptr;
    std::optional<AppScreen> m_selectedScreen = AppScreen::assets;
    SidebarView* m_sidebar = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_detailColumn = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_detail = nullptr;
    QAction* m_newWindowAction = nullptr;
    QAction* m_checkForUpdatesAction = nullptr;
    QAction* m_aboutAction = nullptr;
};

} // namespace fw
