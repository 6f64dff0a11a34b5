/*
 * Drives a real ContentView with simulated clicks and keys, then checks which screen it shows, how
 * its layout keeps to its limits and how its Help menu is set up. The fixture gives each of its
 * tests a fresh in-memory context and an exposed window. Screen changes mostly go through
 * clickRow(), after which selectedScreen() and detailClass() are read, so the selection and the
 * widget on display are checked against each other. The menu test does without the fixture, as it
 * needs several windows with different updaters on one context.
 */
#include "ui/app/ContentView.h"

#include "ui/app/SidebarView.h"
#include "core/app/Updater.h"
#include "ui/generator/SlideshowsView.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/library/CollectionsView.h"
#include "core/model/ModelContext.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fw {
namespace {

class ContentViewTest : public ::testing::Test {
protected:
    // Clicks and size checks need a window that is laid out, hence the wait. If it fails, the
    // fatal assertion keeps the test body from running.
    void SetUp() override
    {
        m_context = ModelContext::inMemory();
        m_window = std::make_unique<ContentView>(*m_context, nullptr);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The window was built on the context, so it goes first. Keep m_context declared before
        // m_window too: members are destroyed in reverse order.
        m_window.reset();
        m_context.reset();
    }

    // Clicks the middle of a row. The rectangle is in viewport coordinates, so the click goes to
    // the viewport and not to the list itself. An empty rectangle means the row is not laid out,
    // for example inside a collapsed section; the assertion then ends only this helper, not the
    // calling test.
    void clickRow(AppScreen screen, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidget* list = m_window->sidebar()->list();
        const QRect rect = list->visualItemRect(m_window->sidebar()->row(screen));
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // Names the class with its namespace, as the meta-object gives it. A screen class without
    // Q_OBJECT would report its base class here.
    QString detailClass() const { return QString::fromLatin1(m_window->detailScreen()->metaObject()->className()); }

    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<ContentView> m_window;
};

TEST_F(ContentViewTest, StartsOnAssetsWithTheSidebarLaidOut)
{
    EXPECT_EQ(m_window->selectedScreen(), AppScreen::assets);
    EXPECT_EQ(detailClass(), QStringLiteral("fw::AssetLibraryView"));
    EXPECT_EQ(m_window->sidebar()->selection(), AppScreen::assets);

    EXPECT_EQ(m_window->sidebar()->findChild<QLabel*>(QStringLiteral("sidebarTitle"))->text(),
              QStringLiteral("Framewright"));
    QTreeWidget* list = m_window->sidebar()->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Resources"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Playground"));
    ASSERT_EQ(list->topLevelItem(0)->childCount(), 2);
    ASSERT_EQ(list->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->child(0)->text(0), QStringLiteral("Assets"));
    EXPECT_EQ(list->topLevelItem(0)->child(1)->text(0), QStringLiteral("Collections"));
    EXPECT_EQ(list->topLevelItem(1)->child(0)->text(0), QStringLiteral("Slideshows"));
    for (AppScreen screen : allAppScreens)
        EXPECT_FALSE(m_window->sidebar()->row(screen)->icon(0).isNull()) << appScreenTitle(screen).toStdString();
    // Section headings cannot be selected.
    EXPECT_FALSE(list->topLevelItem(0)->flags() & Qt::ItemIsSelectable);
}

TEST_F(ContentViewTest, SidebarRowsShowTheirScreens)
{
    // Assets is shown at the start, so it comes last: that way each click has to change the
    // screen.
    const std::pair<AppScreen, const char*> rows[] = {
        {AppScreen::collections, "fw::CollectionsView"},
        {AppScreen::slideshows, "fw::SlideshowsView"},
        {AppScreen::assets, "fw::AssetLibraryView"},
    };
    for (const auto& [screen, className] : rows) {
        clickRow(screen);
        EXPECT_EQ(m_window->selectedScreen(), screen);
        EXPECT_EQ(detailClass(), QString::fromLatin1(className));
        EXPECT_TRUE(m_window->detailScreen()->isVisible());
    }
}

// The arrow keys go from row to row over the section headings; a heading
// never becomes the selection, so a screen always stays shown.
TEST_F(ContentViewTest, ArrowKeysMoveBetweenTheThreeRows)
{
    QTreeWidget* list = m_window->sidebar()->list();
    list->setFocus();
    struct Step {
        Qt::Key key;
        AppScreen expected;
    };
    // From Assets, two Downs reach Slideshows, the second one passing the Playground heading. The
    // third Down has nowhere to go and expects Slideshows again; the third Up does the same at
    // Assets. End and Home then jump between the two outer rows.
    const Step steps[] = {
        {Qt::Key_Down, AppScreen::collections}, {Qt::Key_Down, AppScreen::slideshows},
        {Qt::Key_Down, AppScreen::slideshows},  {Qt::Key_Up, AppScreen::collections},
        {Qt::Key_Up, AppScreen::assets},        {Qt::Key_Up, AppScreen::assets},
        {Qt::Key_End, AppScreen::slideshows},   {Qt::Key_Home, AppScreen::assets},
    };
    for (const Step& step : steps) {
        QTest::keyClick(list, step.key);
        EXPECT_EQ(m_window->selectedScreen(), step.expected) << QTest::toString(step.key);
        // The empty state is a QLabel, so a null cast means a real screen is on display.
        EXPECT_EQ(qobject_cast<QLabel*>(m_window->detailScreen()), nullptr) << "showed \"Select an item\"";
    }
    // A click on a heading leaves the screen as it is.
    const QRect heading = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, heading.center());
    EXPECT_EQ(m_window->selectedScreen(), AppScreen::assets);
}

TEST_F(ContentViewTest, DeselectingShowsSelectAnItem)
{
    clickRow(AppScreen::collections);
    // Ctrl+click on a selected row takes it out of the selection, which leaves none.
    clickRow(AppScreen::collections, Qt::ControlModifier);
    EXPECT_EQ(m_window->selectedScreen(), std::nullopt);
    auto* label = qobject_cast<QLabel*>(m_window->detailScreen());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Select an item"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->isVisible());

    // And a row brings a screen back.
    clickRow(AppScreen::slideshows);
    EXPECT_EQ(detailClass(), QStringLiteral("fw::SlideshowsView"));
}

TEST_F(ContentViewTest, ComingBackToAScreenBuildsItAfresh)
{
    clickRow(AppScreen::slideshows);
    // A QPointer turns null when its widget is destroyed, so the check below tells a deleted
    // screen from one that is merely hidden.
    QPointer<QWidget> first = m_window->detailScreen();
    // Marks this one instance. A rebuilt screen lacks the property even if it happens to get the
    // same address.
    first->setProperty("transientState", 42);
    clickRow(AppScreen::assets);
    EXPECT_TRUE(first.isNull()) << "the screen left behind must be discarded";
    clickRow(AppScreen::slideshows);
    ASSERT_EQ(detailClass(), QStringLiteral("fw::SlideshowsView"));
    EXPECT_FALSE(m_window->detailScreen()->property("transientState").isValid());

    // Clicking the row already shown keeps the screen.
    QPointer<QWidget> shown = m_window->detailScreen();
    clickRow(AppScreen::slideshows);
    // Had the screen been rebuilt, the QPointer would be null and the comparison would fail.
    EXPECT_EQ(m_window->detailScreen(), shown.data());
}

TEST_F(ContentViewTest, ContentCannotShrinkBelowMinimum)
{
    m_window->resize(300, 200);
    QTest::qWait(10);
    const QSize content = m_window->centralWidget()->size();
    // Compared for equality: the content must shrink right down to the minimum and stop there. The
    // larger size below then shows that the minimum is not a fixed size.
    EXPECT_EQ(content, QSize(ContentView::minimumContentWidth, ContentView::minimumContentHeight));
    m_window->resize(1500, 1000);
    QTest::qWait(10);
    EXPECT_GT(m_window->centralWidget()->width(), ContentView::minimumContentWidth);
}

TEST_F(ContentViewTest, SidebarWidthStaysBetweenItsLimits)
{
    m_window->resize(1400, 800);
    QTest::qWait(10);
    EXPECT_EQ(m_window->sidebar()->width(), SidebarView::idealColumnWidth);

    // QSplitter keeps handle 0 hidden; handle 1 lies between the first two panes.
    QSplitterHandle* handle = m_window->splitter()->handle(1);
    // Positions are relative to the handle, which can move along during the drag, so the final
    // width need not be the old one plus dx. The checks rely only on the sidebar stopping at its
    // limits.
    const auto dragBy = [&](int dx) {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(handle, start + QPoint(dx / 2, 0));
        QTest::mouseMove(handle, start + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
        QTest::qWait(10);
    };
    dragBy(-150);
    EXPECT_EQ(m_window->sidebar()->width(), SidebarView::minimumColumnWidth);
    dragBy(300);
    EXPECT_EQ(m_window->sidebar()->width(), SidebarView::maximumColumnWidth);
    // Growing the window leaves the sidebar as it is.
    m_window->resize(1800, 800);
    QTest::qWait(10);
    EXPECT_EQ(m_window->sidebar()->width(), SidebarView::maximumColumnWidth);
}

// Returns null when the menu is absent or has too few entries, so that a test can assert before it
// dereferences.
QAction* helpAction(ContentView& window, int index)
{
    QMenu* help = window.menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    return help && index < help->actions().size() ? help->actions().at(index) : nullptr;
}

TEST(ContentViewMenus, CheckForUpdatesFollowsAboutAndIsEnabledOnlyWithAFeed)
{
    auto context = ModelContext::inMemory();
    // Declared before the windows that get their addresses, so the updaters are destroyed after
    // them.
    Updater noFeed(QStringLiteral("1.0"), QUrl());
    Updater withFeed(QStringLiteral("1.0"), QUrl(QStringLiteral("https://example.org/appcast.xml")));

    ContentView without(*context, &noFeed);
    // An entry at index 1 implies one at index 0, so this assertion covers both lookups below.
    ASSERT_NE(helpAction(without, 1), nullptr);
    EXPECT_EQ(helpAction(without, 0)->text(), QStringLiteral("About Framewright"));
    EXPECT_EQ(helpAction(without, 1)->text(), QStringLiteral("Check for Updates..."));
    EXPECT_EQ(helpAction(without, 1), without.checkForUpdatesAction());
    EXPECT_FALSE(without.checkForUpdatesAction()->isEnabled());

    ContentView with(*context, &withFeed);
    EXPECT_TRUE(with.checkForUpdatesAction()->isEnabled());

    // The answer is taken once, as the menu is built.
    noFeed.setFeedUrl(QUrl(QStringLiteral("https://example.org/appcast.xml")));
    EXPECT_TRUE(noFeed.canCheckForUpdates());
    EXPECT_FALSE(without.checkForUpdatesAction()->isEnabled());
    ContentView rebuilt(*context, &noFeed);
    EXPECT_TRUE(rebuilt.checkForUpdatesAction()->isEnabled());

    ContentView noUpdater(*context, nullptr);
    EXPECT_FALSE(noUpdater.checkForUpdatesAction()->isEnabled());
}

} // namespace
} // namespace fw
