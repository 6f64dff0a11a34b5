#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QTextEdit>

class QFontMetricsF;

namespace fw {

// The text widget of the in-place editor: a plain QTextEdit that draws its
// own caret, wide and centred on the line, in the caret colour; nothing in the
// blink's off phase. Losing the keyboard focus (other than to a popup or to
// another window) reports editingEnded.
class CaretTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit CaretTextView(QWidget* parent = nullptr);

    QColor insertionPointColor() const { return m_caretColor; }
    void setInsertionPointColor(const QColor& color);

    // Where the caret goes inside the rectangle `proposed` that the text
    // layout offers: at least 4 wide, min(ascent + descent + 4, h) high (0.9 h
    // without font metrics), at its left edge, centred vertically.
    static QRectF caretRect(const QRectF& proposed, const QFontMetricsF* metrics);
    // Fills caretRect(proposed) when `on`; draws nothing when off.
    void drawInsertionPoint(QPainter& painter, const QRectF& proposed, const QColor& color, bool on) const;

    bool isCaretOn() const { return m_caretOn; }

signals:
    void editingEnded();
    void escapePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void restartBlink();

    QColor m_caretColor = Qt::black;
    QBasicTimer m_blink;
    bool m_caretOn = false;
};

} // namespace fw
