/*
 * Drives a draggable text block with mouse, wheel, pinch, touch, keyboard and accessibility
 * actions, and checks what it shows against what it writes. A small host plays the owner: the view
 * emits an edited value, the host stores and counts it, then hands it back through the setter.
 * During a gesture the view shows a temporary offset or factor, and its end brings a single write
 * and resets the temporary value. Editing text suspends those gestures until the focus is cleared.
 * Focus changes arrive through the event loop, so tests that type first activate the window and
 * wait.
 */
#include "EditingTestSupport.h"
#include "ui/editing/CaretTextView.h"
#include "ui/editing/ClearFirstResponder.h"
#include "ui/editing/InPlaceTextEditor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace fw;
using namespace fw::testing;

namespace {

// A host that binds the block's text, position and scale to its own values,
// as the canvas and the generator preview do, and counts the writes.
struct BoundBlock {
    // Parent of the view and therefore its owner; hit areas and mouse points are given in its
    // coordinates.
    QWidget container;
    DraggableTextView* view;
    QString text;
    QPointF position;
    double scale;
    // Counters, because a value alone cannot show whether a gesture wrote once or on every move.
    int positionWrites = 0;
    int scaleWrites = 0;

    explicit BoundBlock(bool editable = true, TextStyle style = TextStyle::classic,
                        const QString& initial = QStringLiteral("Hello world"))
    {
        container.resize(350, 600);
        TextBlock b;
        b.text = initial;
        b.style = style;
        // A fraction of the container, not points: (0.5, 0.5) of 350 by 600 is the point (175,
        // 300).
        b.position = QPointF(0.5, 0.5);
        b.containerSize = QSizeF(350, 600);
        b.boxColor = Qt::black;
        view = new DraggableTextView(b, editable, &container);
        text = b.text;
        position = b.position;
        scale = b.scale;
        // With no connections an edit has nowhere to go, so the stored values keep their initial
        // state.
        if (!editable)
            return; // constant bindings
        QObject::connect(view, &DraggableTextView::textEdited, view, [this](const QString& t) {
            text = t;
            // Handing the value back completes the binding; a view whose host does not do so
            // returns to its old text.
            view->setText(t);
        });
        QObject::connect(view, &DraggableTextView::positionEdited, view, [this](QPointF p) {
            position = p;
            ++positionWrites;
            view->setPosition(p);
        });
        QObject::connect(view, &DraggableTextView::scaleEdited, view, [this](double s) {
            scale = s;
            ++scaleWrites;
            view->setScale(s);
        });
    }
    // Follows the block while it is dragged, since the hit area includes the live offset. Keep a
    // copy where the starting point is needed later.
    QPointF centre() const { return view->hitArea().center(); }
};

// The x (container points) of the boundary before character `index` of a
// one-line block, worked out like the painter lays lines out.
double characterBoundaryX(const DraggableTextView& view, int index)
{
    const TextBlock& b = view.block();
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 2835 dots per metre is 72 dots per inch, so a point of font size equals one pixel and the
    // screen's own resolution plays no part.
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    // The line is laid out at this large size and scaled down by k; a real font size of 32 would
    // give k = 0.25.
    const double reference = 128.0;
    QTextLayout layout(b.text, TextBlockPainter::lineFont(b.style, reference), &device);
    QTextOption option;
    // Unhinted advances grow in proportion to the font size, which the scaling by k relies on.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text never wraps; a second line would not be measured.
    line.setLineWidth(1e7);
    layout.endLayout();
    const double k = TextBlockPainter::baseFontSize(b.containerSize.width()) / reference;
    const double width = line.horizontalAdvance() * k;
    const QRectF box = view.hitArea();
    // The line is centred in the box: with the centre at 175 and a width of 100 it starts at 125,
    // and the scaled cursor offset is added to that.
    return box.center().x() - width / 2.0 + line.cursorToX(index) * k;
}

} // namespace

TEST(DraggableTextGestures, DragIsRecognisedAfterTenPointsShownLiveAndWrittenOnceClamped)
{
    BoundBlock host;
    host.container.show();
    const QPointF start = host.centre();

    // Under ten points: nothing moves, nothing is written.
    drag(host.view, &host.container, start, start + QPointF(6, 6));
    // A move of (6, 6) is about 8.5 points long, below the threshold.
    EXPECT_EQ(host.positionWrites, 0);
    EXPECT_EQ(host.view->dragOffset(), QPointF());

    // Live offset while the button is down, one write at the end.
    sendMouse(host.view, &host.container, QEvent::MouseButtonPress, start);
    sendMouse(host.view, &host.container, QEvent::MouseMove, start + QPointF(40, 20), Qt::NoButton);
    // The whole distance from the press counts; the ten points needed for recognition are not
    // taken off.
    EXPECT_EQ(host.view->dragOffset(), QPointF(40, 20));
    EXPECT_NEAR(host.centre().x(), start.x() + 40, 1e-9);
    EXPECT_EQ(host.positionWrites, 0);
    sendMouse(host.view, &host.container, QEvent::MouseButtonRelease, start + QPointF(40, 20), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(host.positionWrites, 1);
    // The centre started at 175 of 350, so 40 points to the right gives 215 / 350.
    EXPECT_NEAR(host.position.x(), (175.0 + 40) / 350.0, 1e-12);
    EXPECT_NEAR(host.position.y(), (300.0 + 20) / 600.0, 1e-12);
    // The offset must be cleared along with the write, or the block would be shown moved twice.
    EXPECT_EQ(host.view->dragOffset(), QPointF());

    // Past the edges: exactly on them.
    drag(host.view, &host.container, host.centre(), host.centre() + QPointF(900, -900));
    EXPECT_EQ(host.positionWrites, 2);
    // From (215, 320) the drag aims at (1115, -580), far outside, so x is held at 1 and y at 0.
    // The comparison is exact because clamping yields the limits themselves.
    EXPECT_EQ(host.position.x(), 1.0);
    EXPECT_EQ(host.position.y(), 0.0);
    EXPECT_EQ(host.view->position(), QPointF(1.0, 0.0));
}

TEST(DraggableTextGestures, NonEditableBlockFollowsThePointerThenSpringsBack)
{
    BoundBlock host(false);
    host.container.show();
    const QPointF start = host.centre();
    sendMouse(host.view, &host.container, QEvent::MouseButtonPress, start);
    sendMouse(host.view, &host.container, QEvent::MouseMove, start + QPointF(0, 80), Qt::NoButton);
    EXPECT_NEAR(host.centre().y(), start.y() + 80, 1e-9);
    sendMouse(host.view, &host.container, QEvent::MouseButtonRelease, start + QPointF(0, 80), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(host.view->position(), QPointF(0.5, 0.5));
    // Still on its way back just after the release, then home.
    EXPECT_GT(host.centre().y(), start.y() + 1);
    // The tolerance is tiny on purpose: the animation has to end exactly at the start, not just
    // near it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(host.centre().y() - start.y()) < 1e-9; }, 5000));
}

TEST(DraggableTextGestures, PinchesMultiplyTheScaleOnceEachAndDegenerateScalesNeverArrive)
{
    BoundBlock host;
    host.container.show();
    pinch(host.view, boxCentreIn(*host.view), 0.3);
    EXPECT_EQ(host.scaleWrites, 1);
    EXPECT_NEAR(host.scale, 0.3, 1e-12);
    // currentScale is the live factor on top of the stored scale, so it returns to 1 once the
    // pinch is written.
    EXPECT_DOUBLE_EQ(host.view->currentScale(), 1.0);
    pinch(host.view, boxCentreIn(*host.view), 0.5);
    EXPECT_EQ(host.scaleWrites, 2);
    // Factors multiply: 0.3 * 0.5 = 0.15. The small result also shows that no lower limit steps in
    // at this size.
    EXPECT_NEAR(host.scale, 0.15, 1e-12);

    // A pinch to nothing, or a scale that is not a finite positive number.
    pinch(host.view, boxCentreIn(*host.view), 0.0);
    // Called directly, since these values have to be refused at the end of a pinch wherever they
    // come from.
    host.view->pinchEnded(std::numeric_limits<double>::quiet_NaN());
    host.view->pinchEnded(std::numeric_limits<double>::infinity());
    host.view->pinchEnded(-2.0);
    EXPECT_EQ(host.scaleWrites, 2);
    EXPECT_NEAR(host.scale, 0.15, 1e-12);
}

TEST(DraggableTextGestures, CtrlWheelScalesLiveAndWritesOnceAfterAPause)
{
    BoundBlock host;
    host.container.show();
    const double width = host.view->hitArea().width();
    ctrlWheel(host.view, boxCentreIn(*host.view), 120);
    ctrlWheel(host.view, boxCentreIn(*host.view), 120);
    // Each wheel notch of 120 multiplies by 1.1, so two give 1.21.
    EXPECT_NEAR(host.view->currentScale(), 1.21, 1e-9);
    EXPECT_NEAR(host.view->hitArea().width(), width * 1.21, 1e-6);
    // Notches are gathered and nothing is written while they may still follow one another.
    EXPECT_EQ(host.scaleWrites, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.scaleWrites > 0; }, 5000));
    // Both notches end in one write, made after the pause.
    EXPECT_EQ(host.scaleWrites, 1);
    EXPECT_NEAR(host.scale, 1.21, 1e-9);
    EXPECT_DOUBLE_EQ(host.view->currentScale(), 1.0);

    // Without Ctrl the wheel is not the block's.
    ctrlWheel(host.view, boxCentreIn(*host.view), 0);
    QWheelEvent plain(boxCentreIn(*host.view), host.view->mapToGlobal(boxCentreIn(*host.view)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(host.view, &plain);
    // An event left unaccepted is passed on to the parent, so a surrounding area can still scroll.
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_DOUBLE_EQ(host.view->currentScale(), 1.0);
}

TEST(DraggableTextGestures, DoubleClickPutsTheCaretAtTheClickedCharacterOnlyWhenEditable)
{
    BoundBlock fixed(false, TextStyle::neon);
    ASSERT_TRUE(activate(fixed.container));
    doubleClick(fixed.view, &fixed.container, fixed.centre());
    EXPECT_FALSE(fixed.view->isFocused());
    EXPECT_EQ(fixed.view->editor(), nullptr);
    // Takes the first window away before the second one is activated.
    fixed.container.hide();

    BoundBlock host(true, TextStyle::neon);
    ASSERT_TRUE(activate(host.container));
    // Both ends of the 11-character text are covered as well as places inside it.
    for (int index : {0, 3, 7, 11}) {
        const QPointF at(characterBoundaryX(*host.view, index), host.centre().y());
        doubleClick(host.view, &host.container, at);
        ASSERT_TRUE(host.view->isFocused());
        ASSERT_NE(host.view->editor(), nullptr);
        CaretTextView* text = host.view->editor()->textView();
        // The editor exists at once, but the keyboard focus arrives later through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
        EXPECT_EQ(text->textCursor().position(), index) << "clicked before character " << index;
        // The editor lies exactly over the box.
        EXPECT_EQ(QRectF(host.view->editor()->geometry().translated(host.view->pos())),
                  QRectF(host.view->hitArea().toRect()));
        // Ends editing, so the next round opens a fresh editor with its own click position.
        clearFirstResponder();
        ASSERT_FALSE(host.view->isFocused());
    }
}

TEST(DraggableTextGestures, WhileEditingKeystrokesRedrawTheLinesAndADragSelectsText)
{
    BoundBlock host(true, TextStyle::boxed, QStringLiteral("Hi"));
    ASSERT_TRUE(activate(host.container));
    QSignalSpy focus(host.view, &DraggableTextView::focusChanged);
    host.view->beginEditing(std::nullopt);
    CaretTextView* text = host.view->editor()->textView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
    EXPECT_EQ(text->textCursor().position(), 2); // no click point: at the end

    const double height = host.view->hitArea().height();
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("there"));
    EXPECT_EQ(host.text, QStringLiteral("Hi\nthere"));
    EXPECT_EQ(host.view->text(), QStringLiteral("Hi\nthere"));
    // The box has to grow with the keystroke itself, as no event loop wait comes before this line.
    EXPECT_GT(host.view->hitArea().height(), 1.8 * height); // a second styled line at once
    EXPECT_EQ(host.view->editor()->geometry().height(), host.view->hitArea().toRect().height());

    // Undo works within the editor.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    // How many keystrokes one undo step covers is left open, so either state is accepted.
    EXPECT_TRUE(host.text == QStringLiteral("Hi") || host.text == QStringLiteral("Hi\n")) << host.text.toStdString();
    // An undo has to go through the same binding as typing, or host and view would drift apart.
    EXPECT_EQ(host.view->text(), host.text);

    // A drag over the box selects text and moves nothing.
    const QPointF centre = host.centre();
    // A text view takes its mouse events on the viewport, so the drag is sent there and not to the
    // block.
    QWidget* viewport = text->viewport();
    drag(viewport, &host.container, centre - QPointF(40, 0), centre + QPointF(40, 0));
    EXPECT_EQ(host.positionWrites, 0);
    EXPECT_EQ(host.view->position(), QPointF(0.5, 0.5));
    // Pinches are off too.
    pinch(host.view, boxCentreIn(*host.view), 2.0);
    EXPECT_EQ(host.scaleWrites, 0);

    // Losing the keyboard focus ends editing once; the gestures return.
    clearFirstResponder();
    EXPECT_FALSE(host.view->isFocused());
    EXPECT_EQ(host.view->editor(), nullptr);
    // One change on entering and one on leaving; a third would mean the end was reported twice.
    EXPECT_EQ(focus.count(), 2);
    drag(host.view, &host.container, centre, centre + QPointF(20, 0));
    // The drag is 20 points long, enough to be recognised, and writes again now that editing is
    // over.
    EXPECT_EQ(host.positionWrites, 1);
}

TEST(DraggableTextGestures, TypedCharactersAHostDoesNotKeepAreTakenBackFromTheEditor)
{
    BoundBlock host(true);
    ASSERT_TRUE(activate(host.container));
    // Cuts the text binding, so typed text is announced but never handed back.
    QObject::disconnect(host.view, &DraggableTextView::textEdited, nullptr, nullptr);
    host.view->beginEditing(std::nullopt);
    CaretTextView* text = host.view->editor()->textView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
    QTest::keyClicks(text, QStringLiteral("xyz"));
    // Without a write back the bound text still rules, and the editor is reset to it after the
    // typing.
    EXPECT_EQ(host.view->editor()->text(), QStringLiteral("Hello world"));
    EXPECT_EQ(host.view->text(), QStringLiteral("Hello world"));
}

TEST(DraggableTextGestures, KeyboardMovesScalesOpensAndLeavesThroughTheSameBindings)
{
    BoundBlock host;
    ASSERT_TRUE(activate(host.container));
    host.view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.view->hasFocus(); }, 5000));

    QTest::keyClick(host.view, Qt::Key_Right);
    // One point per arrow key: 175 becomes 176.
    EXPECT_NEAR(host.position.x(), 176.0 / 350.0, 1e-12);
    QTest::keyClick(host.view, Qt::Key_Down, Qt::ShiftModifier);
    // Shift makes it ten points: 300 becomes 310.
    EXPECT_NEAR(host.position.y(), 310.0 / 600.0, 1e-12);
    EXPECT_EQ(host.positionWrites, 2);

    QTest::keyClick(host.view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(host.scale, 1.1, 1e-12);
    QTest::keyClick(host.view, Qt::Key_Minus, Qt::ControlModifier);
    // Minus has to undo Plus exactly; a plain factor of 0.9 would leave 0.99.
    EXPECT_NEAR(host.scale, 1.0, 1e-12);
    EXPECT_EQ(host.scaleWrites, 2);

    for (Qt::Key open : {Qt::Key_Return, Qt::Key_F2}) {
        QTest::keyClick(host.view, open);
        ASSERT_TRUE(host.view->isFocused());
        CaretTextView* text = host.view->editor()->textView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 5000));
        // Opened from the keyboard there is no click point, so the caret goes to the end.
        EXPECT_EQ(text->textCursor().position(), host.text.size());
        QTest::keyClick(text, Qt::Key_Escape);
        EXPECT_FALSE(host.view->isFocused());
        // Without this the arrow keys would go nowhere after Escape.
        EXPECT_TRUE(host.view->hasFocus()); // the keyboard is back on the block
    }
}

TEST(DraggableTextGestures, EveryKeyboardActionIsAnAccessibleActionOfAnEditableBlock)
{
    BoundBlock host;
    ASSERT_TRUE(activate(host.container));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(host.view);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Main text"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Hello world"));
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);

    actions->doAction(QAccessibleActionInterface::increaseAction());
    // The same step as Ctrl and Plus.
    EXPECT_NEAR(host.scale, 1.1, 1e-12);
    actions->doAction(QStringLiteral("Move Left"));
    // Ten points, like an arrow key with Shift: 175 becomes 165.
    EXPECT_NEAR(host.position.x(), 165.0 / 350.0, 1e-12);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(host.view->isFocused());
    // Ends the editing that the press action began, before the second block is made.
    clearFirstResponder();

    BoundBlock fixed(false);
    QAccessibleActionInterface* none = QAccessible::queryAccessibleInterface(fixed.view)->actionInterface();
    ASSERT_NE(none, nullptr);
    // The fixed block still has an action interface, but it must not offer to open the editor.
    EXPECT_FALSE(none->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST(DraggableTextGestures, KeyboardFocusShowsARingAroundTheBoxAClickDoesNot)
{
    BoundBlock host;
    ASSERT_TRUE(activate(host.container));
    const QColor ring = host.view->palette().color(QPalette::Highlight);
    // Counts ring-coloured pixels along the row just inside the top edge, leaving out two pixels
    // at each end. Container points serve directly as pixel positions, which presumes a device
    // pixel ratio of 1.
    auto ringPixels = [&] {
        const QImage shot = host.container.grab().toImage();
        const QRect box = host.view->hitArea().toRect();
        int count = 0;
        for (int x = box.left() + 2; x < box.right() - 2; ++x)
            count += shot.pixelColor(x, box.top() + 1) == ring ? 1 : 0;
        return count;
    };
    EXPECT_EQ(ringPixels(), 0); // the window's first focus shows none
    // The block may already hold the focus, and setting it again would send no focus event with
    // the new reason.
    host.view->clearFocus();
    host.view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.view->hasFocus(); }, 5000));
    EXPECT_GT(ringPixels(), 20);

    host.view->clearFocus();
    sendMouse(host.view, &host.container, QEvent::MouseButtonPress, host.centre());
    sendMouse(host.view, &host.container, QEvent::MouseButtonRelease, host.centre(), Qt::LeftButton, Qt::NoButton);
    // The click does give the block the focus, so the missing ring depends on how focus came and
    // not on a lack of it.
    ASSERT_TRUE(host.view->hasFocus());
    EXPECT_EQ(ringPixels(), 0);
}

TEST(DraggableTextGestures, TouchScreenPinchScalesOnceAtItsEnd)
{
    BoundBlock host;
    ASSERT_TRUE(activate(host.container));
    QPointingDevice* touch = QTest::createTouchDevice();
    const QPoint c = host.centre().toPoint();
    // The fingers start 40 points apart, on either side of the centre.
    QTest::touchEvent(&host.container, touch).press(0, c - QPoint(20, 0)).press(1, c + QPoint(20, 0));
    for (int step = 1; step <= 4; ++step)
        QTest::touchEvent(&host.container, touch)
            .move(0, c - QPoint(20 + 5 * step, 0))
            .move(1, c + QPoint(20 + 5 * step, 0));
    EXPECT_EQ(host.scaleWrites, 0);
    const double shown = host.view->currentScale(); // spreading the fingers grows the block live
    // The fingers end 80 points apart, twice the start. The bound is loose, since the recogniser
    // need not count the whole spread.
    EXPECT_GT(shown, 1.2);
    // Released where the last move left them, so lifting the fingers adds no further change.
    QTest::touchEvent(&host.container, touch).release(0, c - QPoint(40, 0)).release(1, c + QPoint(40, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.scaleWrites > 0; }, 5000));
    EXPECT_EQ(host.scaleWrites, 1);
    // The stored scale began at 1, so the written value must equal the factor last shown; the
    // block must not jump on release.
    EXPECT_DOUBLE_EQ(host.scale, shown);
    EXPECT_DOUBLE_EQ(host.view->currentScale(), 1.0);
}
