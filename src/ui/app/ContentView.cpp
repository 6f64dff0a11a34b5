/*
 * Builds one main window: a sidebar in a splitter beside a detail column, plus the menus. A
 * selection, whether from the sidebar's signal or from setSelectedScreen, ends in
 * onSidebarSelectionChanged, which records the screen and has showDetail delete the old view and
 * build the new one. The File menu only emits newWindowRequested, and update checks go straight to
 * the updater.
 */
#include "ui/app/ContentView.h"

#include "ui/app/SidebarView.h"
#include "core/app/Updater.h"
#include "ui/generator/SlideshowsView.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/library/CollectionsView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace fw {

ContentView::ContentView(ModelContext& context, Updater* updater, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_updater(updater)
{
    setObjectName(QStringLiteral("contentView"));
    setAccessibleName(QStringLiteral("Framewright"));
    setWindowTitle(QStringLiteral("Framewright"));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("contentSplitter"));
    m_splitter->setAccessibleName(QStringLiteral("Sidebar and detail"));
    m_splitter->setChildrenCollapsible(false);
    // The minimum is set on the splitter rather than the window, so the menu bar takes nothing
    // from the content's space.
    m_splitter->setMinimumSize(minimumContentWidth, minimumContentHeight);

    m_sidebar = new SidebarView(m_splitter);
    m_detailColumn = new QWidget(m_splitter);
    m_detailColumn->setObjectName(QStringLiteral("detailColumn"));
    m_detailLayout = new QVBoxLayout(m_detailColumn);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    // The order matters: the stretch factors and sizes below address the sidebar as 0 and the
    // detail column as 1.
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailColumn);
    // The detail column takes all growth; the sidebar keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({SidebarView::idealColumnWidth, minimumContentWidth - SidebarView::idealColumnWidth});
    setCentralWidget(m_splitter);

    connect(m_sidebar, &SidebarView::selectionChanged, this, &ContentView::onSidebarSelectionChanged);
    // The sidebar emits nothing for a selection set by code, so the first screen has to be built
    // by the explicit showDetail call.
    m_sidebar->setSelection(m_selectedScreen);
    showDetail();

    buildMenus(updater);
}

ContentView::~ContentView()
{
    // Screens go before the window's other parts, while the store is still there.
    delete m_detail;
    // The remaining child widgets are deleted later, by the base class destructor.
    m_detail = nullptr;
}

void ContentView::setSelectedScreen(std::optional<AppScreen> screen)
{
    // This moves the highlighted row without a signal, so the handler is called directly to change
    // the detail column as well.
    m_sidebar->setSelection(screen);
    onSidebarSelectionChanged(screen);
}

void ContentView::onSidebarSelectionChanged(std::optional<AppScreen> screen)
{
    // Choosing the shown screen again keeps its view and the state in it; only a real change
    // rebuilds.
    if (screen == m_selectedScreen && m_detail)
        return;
    m_selectedScreen = screen;
    showDetail();
}

void ContentView::showDetail()
{
    // A screen lives only while it is selected: its transient state goes with it.
    delete m_detail;
    // Cleared at once, so detailScreen() cannot return the deleted view while the next one is
    // being constructed.
    m_detail = nullptr;
    if (!m_selectedScreen) {
        auto* label = new QLabel(QStringLiteral("Select an item"), m_detailColumn);
        label->setObjectName(QStringLiteral("selectAnItemLabel"));
        label->setAccessibleName(QStringLiteral("Select an item"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        m_detail = label;
    } else {
        // Each AppScreen value needs a case here: without one, m_detail would still be null when
        // it is shown below.
        switch (*m_selectedScreen) {
        case AppScreen::assets:
            m_detail = new AssetLibraryView(m_context, m_detailColumn);
            break;
        case AppScreen::collections:
            m_detail = new CollectionsView(m_context, m_detailColumn);
            break;
        case AppScreen::slideshows:
            m_detail = new SlideshowsView(m_context, m_detailColumn);
            break;
        }
    }
    // Deleting the old view also removed it from this layout, so the new one is alone in it.
    m_detailLayout->addWidget(m_detail);
    m_detail->show(); // at once, not on the next turn of the event loop
}

void ContentView::buildMenus(Updater* updater)
{
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_newWindowAction = fileMenu->addAction(QStringLiteral("New Window"));
    m_newWindowAction->setObjectName(QStringLiteral("newWindowAction"));
    m_newWindowAction->setShortcut(QKeySequence::New);
    // The window does not open another itself; FramewrightApp listens to this signal and does.
    connect(m_newWindowAction, &QAction::triggered, this, &ContentView::newWindowRequested);
    QAction* closeAction = fileMenu->addAction(QStringLiteral("Close Window"));
    closeAction->setObjectName(QStringLiteral("closeWindowAction"));
    closeAction->setShortcut(QKeySequence::Close);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    fileMenu->addSeparator();
    QAction* quitAction = fileMenu->addAction(QStringLiteral("Quit Framewright"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcut(QKeySequence::Quit);
    // On macOS the menu roles move these actions into the application menu; elsewhere they stay
    // where they were added.
    quitAction->setMenuRole(QAction::QuitRole);
    // Closing the windows, rather than ending the event loop directly, sends each of them its
    // close event.
    connect(quitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_aboutAction = helpMenu->addAction(QStringLiteral("About Framewright"));
    m_aboutAction->setObjectName(QStringLiteral("aboutAction"));
    m_aboutAction->setMenuRole(QAction::AboutRole);
    connect(m_aboutAction, &QAction::triggered, this, &ContentView::showAbout);
    m_checkForUpdatesAction = helpMenu->addAction(QStringLiteral("Check for Updates..."));
    m_checkForUpdatesAction->setObjectName(QStringLiteral("checkForUpdatesButton"));
    m_checkForUpdatesAction->setMenuRole(QAction::ApplicationSpecificRole);
    // Asked once, as the menu is built; a later change is not followed.
    m_checkForUpdatesAction->setEnabled(updater && updater->canCheckForUpdates());
    // Without an updater the action stays disabled and unconnected.
    if (updater)
        connect(m_checkForUpdatesAction, &QAction::triggered, updater, &Updater::checkForUpdates);
}

void ContentView::showAbout()
{
    QMessageBox::about(this, QStringLiteral("About Framewright"),
                       QStringLiteral("Framewright\nVersion %1").arg(QApplication::applicationVersion()));
}

} // namespace fw
