/*
 * Draws a caret of its own over QTextEdit and runs its blinking. m_caretOn is the blink phase:
 * restartBlink turns it on and starts m_blink, timerEvent flips it, and losing the focus turns it
 * off. Moving the cursor or changing the text restarts the phase, so the caret stays visible while
 * typing.
 */
#include "ui/editing/CaretTextView.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>

namespace fw {

CaretTextView::CaretTextView(QWidget* parent) : QTextEdit(parent)
{
    // The widget's own one-pixel caret stays hidden; paintEvent draws ours.
    setCursorWidth(0);
    connect(this, &QTextEdit::cursorPositionChanged, this, &CaretTextView::restartBlink);
    connect(this, &QTextEdit::textChanged, this, &CaretTextView::restartBlink);
}

void CaretTextView::setInsertionPointColor(const QColor& color)
{
    if (color == m_caretColor)
        return;
    m_caretColor = color;
    viewport()->update();
}

QRectF CaretTextView::caretRect(const QRectF& proposed, const QFontMetricsF* metrics)
{
    // Only the left edge, top and height of the proposal count. With a height of 40, an ascent of
    // 12 and a descent of 4, the caret is 20 high, starts 10 below the top and is 6 wide.
    const double h = proposed.height();
    const double height = metrics ? std::min(metrics->ascent() + metrics->descent() + 4.0, h) : 0.9 * h;
    const double width = std::max(0.15 * h, 4.0);
    return QRectF(proposed.left(), proposed.top() + (h - height) / 2.0, width, height);
}

void CaretTextView::drawInsertionPoint(QPainter& painter, const QRectF& proposed, const QColor& color, bool on) const
{
    if (!on)
        return;
    const QFontMetricsF metrics(font());
    painter.fillRect(caretRect(proposed, &metrics), color);
}

void CaretTextView::paintEvent(QPaintEvent* event)
{
    // The text is painted first, so the caret lies on top of it.
    QTextEdit::paintEvent(event);
    if (!hasFocus() || textCursor().hasSelection())
        return;
    QPainter p(viewport());
    drawInsertionPoint(p, cursorRect(), m_caretColor, m_caretOn);
}

void CaretTextView::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    restartBlink();
}

void CaretTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    m_blink.stop();
    m_caretOn = false;
    viewport()->update();
    // A context menu or a switch to another window leaves editing open.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit editingEnded();
}

void CaretTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CaretTextView::restartBlink()
{
    // Text can change without the focus, and a timer started then would blink a caret that is not
    // shown.
    if (!hasFocus())
        return;
    m_caretOn = true;
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    // A flash time of 1000 ms gives 500 ms per phase; with a flash time of zero the caret stays
    // on.
    if (interval > 0)
        m_blink.start(interval, this);
    else
        m_blink.stop();
    viewport()->update();
}

void CaretTextView::timerEvent(QTimerEvent* event)
{
    // QTextEdit runs timers of its own, and their events must still reach it.
    if (event->timerId() != m_blink.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn;
    viewport()->update();
}

} // namespace fw
