/*
 * Checks which key presses count as a request for a context menu, and that an installed widget
 * then receives an ordinary context menu event. The first test asks the key predicate directly,
 * the second sends keys through a recording widget.
 */
#include "ui/common/KeyboardContextMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace fw {
namespace {

// A widget that shows its menu in contextMenuEvent, like a card.
class MenuWidget final : public QWidget {
public:
    // Reason and widget-relative position of each request, in order of arrival.
    std::vector<std::pair<QContextMenuEvent::Reason, QPoint>> requests;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { requests.emplace_back(event->reason(), event->pos()); }
};

} // namespace

TEST(KeyboardContextMenu, MenuKeyAndShiftF10AreTheMenuKeys)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // The keypad modifier is ignored, but Control rules out both keys, and F10 needs Shift.
    const Case cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::KeypadModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::Key_Menu, Qt::ControlModifier, false},
        {Qt::Key_Space, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyboardContextMenu::isMenuKey(event), c.opens) << QTest::toString(c.key) << " " << int(c.modifiers);
    }
}

TEST(KeyboardContextMenu, MenuKeysAskAWidgetForItsMenuAtItsCentre)
{
    MenuWidget widget;
    widget.resize(120, 80);
    KeyboardContextMenu::install(&widget);
    QTest::keyClick(&widget, Qt::Key_Menu);
    QTest::keyClick(&widget, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&widget, Qt::Key_F10);
    // Three keys were sent; plain F10 must leave no request.
    ASSERT_EQ(widget.requests.size(), 2u);
    for (const auto& [reason, pos] : widget.requests) {
        EXPECT_EQ(reason, QContextMenuEvent::Keyboard);
        // QRect::center() rounds down: for 120 by 80 it is (59, 39).
        EXPECT_EQ(pos, widget.rect().center());
    }
}

} // namespace fw
