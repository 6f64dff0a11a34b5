/*
 * Tests the in-place editor and its caret-drawing text view inside a real top-level window. Text
 * and settings go in through the constructor and setText(); keystrokes, measured heights and the
 * end of editing come back as signals. Focus changes and height reports arrive on later turns of
 * the event loop, so the tests first activate the window, then wait with qWaitFor before they look
 * at focus. Short fixed waits serve to show that nothing further happened.
 */
#include "EditingTestSupport.h"
#include "ui/editing/CaretTextView.h"
#include "ui/editing/ClearFirstResponder.h"
#include "ui/editing/InPlaceTextEditor.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

using namespace fw;
using namespace fw::testing;

namespace {

// Transparent text with a red caret makes the two colours easy to tell apart: the palette check
// expects alpha 0 for the text while the insertion point stays red. Padding 2 and spacing 3 differ
// so that neither can pass for the other in the margin checks.
InPlaceTextEditor::Settings settings()
{
    InPlaceTextEditor::Settings s;
    s.font = TextBlockPainter::lineFont(TextStyle::boxed, 28.8);
    s.textColor = Qt::transparent;
    s.alignment = Qt::AlignHCenter;
    s.insertionPointColor = QColor(255, 0, 0);
    s.verticalPadding = 2;
    s.lineSpacing = 3;
    return s;
}

// An editor 300 × 80 in a window of its own.
struct EditorWindow {
    // Owns both children through Qt parenting, so the raw pointers below stay valid as long as
    // this struct does and must not be deleted by hand.
    QWidget window;
    QLineEdit* other; // first in the tab order: the window's first focus
    InPlaceTextEditor* editor;
    explicit EditorWindow(const QString& text)
    {
        window.resize(320, 140);
        other = new QLineEdit(&window);
        other->setGeometry(10, 100, 300, 30);
        editor = new InPlaceTextEditor(text, settings(), &window);
        editor->setGeometry(10, 10, 300, 80);
    }
    CaretTextView* view() const { return editor->textView(); }
};

} // namespace

TEST(InPlaceTextEditor, PlainUndoableTransparentTextWithTheInsetsAndSpacing)
{
    EditorWindow w(QStringLiteral("One\nTwo"));
    CaretTextView* v = w.view();
    EXPECT_FALSE(v->acceptRichText());
    EXPECT_TRUE(v->isUndoRedoEnabled());
    EXPECT_FALSE(v->viewport()->autoFillBackground());
    EXPECT_EQ(v->palette().color(QPalette::Text).alpha(), 0);
    EXPECT_EQ(v->insertionPointColor(), QColor(255, 0, 0));
    EXPECT_EQ(v->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    const QTextFrameFormat frame = v->document()->rootFrame()->frameFormat();
    // The side margins of 8 come from the editor itself; settings() supplies only the vertical 2.
    EXPECT_DOUBLE_EQ(frame.leftMargin(), 8.0);
    EXPECT_DOUBLE_EQ(frame.rightMargin(), 8.0);
    EXPECT_DOUBLE_EQ(frame.topMargin(), 2.0);
    EXPECT_DOUBLE_EQ(frame.bottomMargin(), 2.0);
    // Line spacing is carried as the bottom margin of each text block, which is why the first
    // block is asked for it.
    EXPECT_DOUBLE_EQ(v->document()->firstBlock().blockFormat().bottomMargin(), 3.0);
    EXPECT_EQ(w.editor->text(), QStringLiteral("One\nTwo"));

    // Pasted rich text arrives as plain text; no-break spaces survive.
    w.editor->setText(QStringLiteral("a\u00A0b"));
    EXPECT_EQ(w.editor->text(), QStringLiteral("a\u00A0b"));
}

TEST(InPlaceTextEditor, CaretIsWideCentredNeverTallerThanItsLineAndAbsentWhenOff)
{
    const QFontMetricsF metrics(settings().font);
    struct Case {
        QRectF proposed;
        bool withFont;
    };
    // The proposed heights 20, 200 and 60 cover a short line, a line with room to spare and the
    // case without font metrics. The last one takes 0.9 of the height, 54 for 60.
    for (const Case& c : {Case{QRectF(10, 20, 1, 20), true}, Case{QRectF(10, 20, 1, 200), true},
                          Case{QRectF(0, 0, 1, 60), false}}) {
        const QRectF r = CaretTextView::caretRect(c.proposed, c.withFont ? &metrics : nullptr);
        const double h = c.proposed.height();
        const double expectedHeight = c.withFont ? std::min(metrics.ascent() + metrics.descent() + 4, h) : 0.9 * h;
        EXPECT_DOUBLE_EQ(r.height(), expectedHeight);
        EXPECT_LE(r.height(), h);
        // Width follows the proposed height with a floor of 4: height 20 gives 3 and is raised to
        // 4, height 200 gives 30, height 60 gives 9.
        EXPECT_DOUBLE_EQ(r.width(), std::max(0.15 * h, 4.0));
        EXPECT_DOUBLE_EQ(r.left(), c.proposed.left());
        EXPECT_DOUBLE_EQ(r.center().y(), c.proposed.center().y());
    }

    EditorWindow w(QStringLiteral("x"));
    // A height of 30 makes the caret 0.15 × 30 = 4.5 wide, so it spans x 20 to 24.5. The probe at
    // x 22 lies inside it and the one at x 30 outside.
    const QRectF proposed(20, 10, 1, 30);
    for (bool on : {false, true}) {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is read.
            QPainter p(&image);
            w.view()->drawInsertionPoint(p, proposed, Qt::blue, on);
        }
        const QPoint inside = QPointF(proposed.left() + 2, proposed.center().y()).toPoint();
        EXPECT_EQ(image.pixelColor(inside), on ? QColor(Qt::blue) : QColor(Qt::transparent)) << on;
        EXPECT_LT(image.pixelColor(QPoint(30, 25)).alpha(), 255); // nothing past 4.5 points
        // When off, a single probe would miss a stray mark elsewhere, so the whole image is
        // scanned.
        if (!on) {
            bool any = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    any = any || image.pixelColor(x, y).alpha() > 0;
            EXPECT_FALSE(any);
        }
    }
}

TEST(InPlaceTextEditor, FocusingPutsTheCaretAtTheEndOnlyOnceAndClearingEndsEditing)
{
    EditorWindow w(QStringLiteral("Hello"));
    ASSERT_TRUE(activate(w.window));
    QSignalSpy ended(w.editor, &InPlaceTextEditor::editingEnded);
    w.editor->setFocused(std::nullopt);
    EXPECT_FALSE(w.view()->hasFocus()); // posted, not done at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view()->hasFocus(); }, 5000));
    EXPECT_EQ(w.view()->textCursor().position(), 5);

    // A second request while focused changes neither focus nor selection.
    QTextCursor c = w.view()->textCursor();
    // Position 2 is neither the start nor the end of the text, so a caret moved by the second
    // request would show up.
    c.setPosition(2);
    w.view()->setTextCursor(c);
    w.editor->setFocused(QPointF(1, 1));
    // Focus requests are posted, so the loop has to turn before an unchanged caret means anything.
    QTest::qWait(20);
    EXPECT_EQ(w.view()->textCursor().position(), 2);

    // Replacing the text from outside keeps the selection; the same text
    // again leaves the document alone.
    w.editor->setText(QStringLiteral("Hello there"));
    EXPECT_EQ(w.view()->textCursor().position(), 2);
    // The document revision rises with each change to the contents, so an equal number proves that
    // the second setText() did not touch the document, which an equal text alone could not.
    const int revision = w.view()->document()->revision();
    w.editor->setText(QStringLiteral("Hello there"));
    EXPECT_EQ(w.view()->document()->revision(), revision);

    postClearFirstResponder();
    EXPECT_EQ(ended.count(), 0); // one turn later
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 5000));
    // Waiting on after the first signal gives a duplicate the chance to arrive before the count is
    // checked.
    QTest::qWait(20);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(w.view()->hasFocus());
}

TEST(InPlaceTextEditor, KeystrokesAreReportedAndTheHeightOnlyWhenItChanges)
{
    EditorWindow w(QStringLiteral("One"));
    QSignalSpy heights(w.editor, &InPlaceTextEditor::heightMeasured);
    QSignalSpy typed(w.editor, &InPlaceTextEditor::textEdited);
    ASSERT_TRUE(activate(w.window));
    w.editor->setFocused(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view()->hasFocus(); }, 5000));
    // One line measures at least 40; the start value 40 is not written again.
    QTest::qWait(20);
    const double oneLine = w.editor->dynamicHeight();
    EXPECT_GE(oneLine, 40.0);
    // The starting count may be zero, since a first measurement of exactly 40 is not reported.
    // Later checks therefore compare with this number instead of a fixed one.
    const int writes = static_cast<int>(heights.count());

    QTest::keyClicks(w.view(), QStringLiteral("x"));
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QStringLiteral("Onex"));
    QTest::qWait(20);
    EXPECT_EQ(heights.count(), writes); // same height: not written

    // Return adds a second line, which must raise the height, and the reported text must carry the
    // break as a plain newline.
    QTest::keyClick(w.view(), Qt::Key_Return);
    QTest::keyClicks(w.view(), QStringLiteral("y"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heights.count() > writes; }, 5000));
    EXPECT_GT(w.editor->dynamicHeight(), oneLine);
    EXPECT_EQ(typed.last().at(0).toString(), QStringLiteral("Onex\ny"));
}
