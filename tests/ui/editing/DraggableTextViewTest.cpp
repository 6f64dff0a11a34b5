/*
 * Checks the draggable text block by driving it directly, with a bare QWidget as container and no
 * canvas around it. A TextBlock goes in, geometry is read back through hitArea(), and gestures are
 * played by calling the drag and pinch methods. Edits come out as signals, caught by QSignalSpy,
 * and the test itself plays the host that may or may not store the reported value.
 */
#include "ui/editing/DraggableTextView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {

TextBlock boxedBlock()
{
    TextBlock b;
    b.text = QStringLiteral("Drag me");
    b.style = TextStyle::boxed;
    b.position = QPointF(0.5, 0.5);
    b.containerSize = QSizeF(350, 600);
    b.boxColor = QColor(0, 200, 0);
    return b;
}

} // namespace

TEST(DraggableTextView, PaintsTheBlockWhereThePainterPlacesIt)
{
    QWidget container;
    container.resize(50, 50);
    DraggableTextView view(boxedBlock(), false, &container);
    // The block was built while the container was 50 × 50, so the expected centre of 175, 300
    // holds only if the view follows its container's resize.
    container.resize(350, 600); // laid out after the block was made
    container.show();
    const QRectF box = view.hitArea();
    EXPECT_TRUE(QRectF(view.geometry()).contains(box.center()));
    EXPECT_NEAR(box.center().x(), 175.0, 1e-9);
    EXPECT_NEAR(box.center().y(), 300.0, 1e-9);
    EXPECT_NEAR(box.width(), 315.0, 1e-9);

    const QImage shot = container.grab().toImage();
    const QColor centre = shot.pixelColor(box.center().toPoint() - QPoint(60, 0));
    const QColor expected = view.boxColor();
    EXPECT_NEAR(centre.green(), expected.green(), 4);
    EXPECT_NEAR(centre.red(), expected.red(), 4);

    view.setPosition(QPointF(0.25, 0.1));
    view.setScale(2.0);
    EXPECT_NEAR(view.hitArea().center().x(), 87.5, 1e-9);
    EXPECT_NEAR(view.hitArea().center().y(), 60.0, 1e-9);
    // Width grows with scale alone: 315 is 0.9 of the 350 wide container, and scale 2 doubles it
    // to 630, wider than the container.
    EXPECT_NEAR(view.hitArea().width(), 630.0, 1e-9);
}

TEST(DraggableTextView, GestureEndsReportClampedPositionsAndUnboundedScales)
{
    QWidget container;
    DraggableTextView view(boxedBlock(), false, &container);
    QSignalSpy positions(&view, &DraggableTextView::positionEdited);
    QSignalSpy scales(&view, &DraggableTextView::scaleEdited);

    view.dragChanged(QPointF(30, -40));
    EXPECT_EQ(view.dragOffset(), QPointF(30, -40));
    EXPECT_NEAR(view.hitArea().center().x(), 205.0, 1e-9);
    // From x 175 a move of 1000 lands far past the 350 wide container, so x is reported as 1. The
    // y of 300 - 35 = 265 stays inside and is reported as 265 / 600.
    view.dragEnded(QPointF(1000, -35));
    ASSERT_EQ(positions.count(), 1);
    const QPointF p = positions.at(0).at(0).toPointF();
    EXPECT_DOUBLE_EQ(p.x(), 1.0);
    EXPECT_NEAR(p.y(), (300.0 - 35.0) / 600.0, 1e-12);
    EXPECT_EQ(view.dragOffset(), QPointF());
    // The host keeps its value: the block returns to its place.
    EXPECT_EQ(view.position(), QPointF(0.5, 0.5));

    view.pinchChanged(0.3);
    EXPECT_DOUBLE_EQ(view.currentScale(), 0.3);
    view.pinchEnded(0.3);
    // Acts as the host storing the reported 0.3. The next pinch multiplies that stored value, so
    // 0.3 × 0.5 gives 0.15.
    view.setScale(scales.at(0).at(0).toDouble());
    view.pinchEnded(0.5);
    ASSERT_EQ(scales.count(), 2);
    EXPECT_NEAR(scales.at(1).at(0).toDouble(), 0.15, 1e-12);
    EXPECT_DOUBLE_EQ(view.currentScale(), 1.0);
}

TEST(DraggableTextView, DoubleClickOpensEditingOnlyWhenEditable)
{
    QWidget container;
    container.resize(350, 600);
    DraggableTextView view(boxedBlock(), false, &container);
    container.show();
    // hitArea() is in container coordinates, while mouseDClick wants a point local to the view,
    // hence the subtraction of pos().
    const QPoint inside = (view.hitArea().center() - QPointF(view.pos())).toPoint();
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(view.isFocused());
    EXPECT_FALSE(view.clickLocation());

    view.setEditable(true);
    QSignalSpy focus(&view, &DraggableTextView::focusChanged);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(view.isFocused());
    ASSERT_TRUE(view.clickLocation());
    // In the box's own unscaled coordinates: the centre of the box.
    const QRectF box = view.hitArea();
    EXPECT_NEAR(view.clickLocation()->x(), box.width() / 2, 1.0);
    EXPECT_NEAR(view.clickLocation()->y(), box.height() / 2, 1.0);
    EXPECT_EQ(focus.count(), 1);

    // Keystrokes reach the host only while editing.
    QSignalSpy typed(&view, &DraggableTextView::textEdited);
    view.editorTextChanged(QStringLiteral("Drag me!"));
    view.endEditing();
    EXPECT_FALSE(view.isFocused());
    view.editorTextChanged(QStringLiteral("late"));
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QStringLiteral("Drag me!"));
}
