/*
 * A plain-text field whose height follows its wrapped line count. Text changes and layout changes
 * both call updateGeometry(), which makes the parent layout ask sizeHint() again; that counts the
 * laid-out lines and turns them into pixels. The m_settingText flag separates text set by the
 * program from typing, so only typing is reported through edited.
 */
#include "ui/editing/GrowingTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace fw {

// The maximum is raised to at least the minimum, since std::clamp in visibleLines() needs ordered
// bounds.
GrowingTextField::GrowingTextField(const QString& placeholder, int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(std::max(minimumLines, maximumLines))
{
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        if (!m_settingText)
            emit edited(toPlainText());
    });
    // A new width can rewrap the text without changing it, so textChanged alone would miss that.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void GrowingTextField::setText(const QString& text)
{
    if (text == toPlainText())
        return;
    // Read first, because setPlainText() puts the caret back at the start.
    const int position = textCursor().position();
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(position, int(text.size())));
    setTextCursor(cursor);
}

int GrowingTextField::visibleLines() const
{
    // Wrapped lines of every paragraph, as laid out at the current width.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return std::clamp(lines, m_minimumLines, m_maximumLines);
}

int GrowingTextField::heightForLines(int lines) const
{
    const QMargins frame = contentsMargins();
    const qreal margin = document()->documentMargin();
    // For example, 3 lines of 17 pixels, margin 4 and a 1-pixel frame give 51 + 8 + 2 = 61.
    return int(std::ceil(lines * fontMetrics().lineSpacing() + 2 * margin)) + frame.top() + frame.bottom();
}

QSize GrowingTextField::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), heightForLines(visibleLines())};
}

QSize GrowingTextField::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightForLines(m_minimumLines)};
}

} // namespace fw
