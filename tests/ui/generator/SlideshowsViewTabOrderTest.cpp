#include "ui/generator/SlideshowsView.h"
#include "ui/library/ScreenFixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using TabOrder = fw::test::ScreenFixture;

// The strip's rows are made once the page has a size, after everything else:
// they must still come between the tabs and the preview, and no scroll area
// may be a stop that shows no focus.
TEST_F(TabOrder, TabGoesFromTheTabsToTheStripThenThePreviewThenTheSettings)
{
    QWidget window;
    auto* page = new fw::SlideshowsView(context(), &window, nullptr);
    window.resize(1100, 760);
    page->resize(1100, 760);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->setFocus();

    QStringList stops;
    for (int i = 0; i < 7; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        stops << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(stops, (QStringList{"slideshowsView", "qt_tabwidget_tabbar", "slideStripRow0", "previewMainText",
                                  "previewSubtitle", "aiGenerationToggle", "sourcePicker"}));
}

} // namespace
