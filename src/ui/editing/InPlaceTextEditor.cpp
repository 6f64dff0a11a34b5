/*
 * Edits a text block in place, using a frameless, transparent text view laid out at the block's
 * magnification. Typing goes from the view through onTextChanged(), which emits textEdited and
 * then measures the height; heightMeasured follows later from the event loop. Text and settings
 * coming from the host pass through setText() and setSettings(), which raise m_settingText so that
 * they are not reported as typing. Focus requests are queued too, and place the caret at a click
 * or at the end of the text.
 */
#include "ui/editing/InPlaceTextEditor.h"

#include "ui/editing/CaretTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

InPlaceTextEditor::InPlaceTextEditor(const QString& text, const Settings& settings, QWidget* parent)
    : QWidget(parent), m_view(new CaretTextView(this)), m_settings(settings)
{
    setObjectName(QStringLiteral("inPlaceTextEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the editor lands in the text view, which is the widget the focus checks below
    // compare with.
    setFocusProxy(m_view);

    m_view->setObjectName(QStringLiteral("inPlaceTextView"));
    m_view->setAccessibleName(tr("Text"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setAcceptRichText(false);
    m_view->setTabChangesFocus(false);
    m_view->setLineWrapMode(QTextEdit::WidgetWidth);
    m_view->document()->setDocumentMargin(0);
    m_view->document()->setUseDesignMetrics(true);
    m_view->setPlainText(text);
    applySettings();
    m_view->setUndoRedoEnabled(true);

    // Connected only after the initial text and settings are in place, so building the editor
    // reports no edit.
    connect(m_view, &QTextEdit::textChanged, this, &InPlaceTextEditor::onTextChanged);
    connect(m_view, &CaretTextView::editingEnded, this, &InPlaceTextEditor::editingEnded);
    connect(m_view, &CaretTextView::escapePressed, this, &InPlaceTextEditor::escapePressed);
    // Wrapping at a new width changes the height too.
    connect(m_view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &InPlaceTextEditor::updateHeight);
    updateHeight();
}

InPlaceTextEditor::~InPlaceTextEditor()
{
    // The text view loses the focus while the widgets go away; its signals
    // must not reach this editor once it is only half there.
    m_view->document()->documentLayout()->disconnect(this);
    m_view->disconnect(this);
}

QString InPlaceTextEditor::text() const
{
    // Raw text keeps no-break spaces; blocks come back as line feeds.
    QString raw = m_view->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void InPlaceTextEditor::setText(const QString& text)
{
    // A host that answers textEdited by setting the same text again stops here, which leaves the
    // caret and the undo history alone.
    if (text == this->text())
        return;
    QTextCursor cursor = m_view->textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    m_settingText = true;
    m_view->setPlainText(text);
    applyParagraphFormat();
    // The kept selection, brought within the new text.
    const int end = std::max(0, m_view->document()->characterCount() - 1);
    // The first setPosition() moves both ends and the second only the caret, so the selection
    // keeps its direction. With the new text "abc", end is 3: anchor 2 and caret 9 become 2 and 3.
    cursor = QTextCursor(m_view->document());
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
    m_settingText = false;
    // onTextChanged() returned early while the flag was up, so the height has to be measured here.
    updateHeight();
}

void InPlaceTextEditor::setSettings(const Settings& settings)
{
    // Applying settings resets the undo history, so only real changes do.
    if (settings == m_settings)
        return;
    // Must be worked out before m_settings is overwritten.
    const bool fontChanged = settings.font != m_settings.font || settings.magnification != m_settings.magnification;
    m_settings = settings;
    applySettings();
    if (fontChanged)
        updateHeight();
}

QFont InPlaceTextEditor::scaledFont() const
{
    // Block fonts are sized in container points; the widget lays text out at
    // the screen's logical resolution.
    QFont font = m_settings.font;
    const double dpi = m_view->logicalDpiY() > 0 ? m_view->logicalDpiY() : 72.0;
    // A 24 point font at magnification 1.5 on a 96 dpi screen becomes 24 * 1.5 * 72 / 96 = 27. The
    // lower bound keeps the size positive, as QFont requires.
    font.setPointSizeF(std::max(0.1, m_settings.font.pointSizeF() * m_settings.magnification * 72.0 / dpi));
    return font;
}

void InPlaceTextEditor::applySettings()
{
    // Format changes also make the document emit textChanged. The flag is cleared unconditionally
    // at the end, so setText() calls applyParagraphFormat() directly and keeps its own guard up.
    m_settingText = true;
    const QFont font = scaledFont();
    if (m_view->font() != font) {
        m_view->setFont(font);
        m_view->document()->setDefaultFont(font);
    }
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, m_settings.textColor);
    m_view->setPalette(palette);
    m_view->viewport()->setPalette(palette);
    m_view->setInsertionPointColor(m_settings.insertionPointColor);
    QTextOption option = m_view->document()->defaultTextOption();
    if (option.alignment() != m_settings.alignment) {
        option.setAlignment(m_settings.alignment);
        m_view->document()->setDefaultTextOption(option);
    }
    applyParagraphFormat();
    m_settingText = false;
}

// Expects the caller to have raised m_settingText, and has to run again after each setPlainText(),
// which replaces the blocks formatted here.
void InPlaceTextEditor::applyParagraphFormat()
{
    const double m = m_settings.magnification;
    QTextDocument* doc = m_view->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false); // settings are not edits

    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    // Insets grow with the magnification: a vertical padding of 8 at magnification 2 gives 16
    // above and below. updateHeight() takes the vertical ones off again.
    frame.setLeftMargin(horizontalInset * m);
    frame.setRightMargin(horizontalInset * m);
    frame.setTopMargin(m_settings.verticalPadding * m);
    frame.setBottomMargin(m_settings.verticalPadding * m);
    doc->rootFrame()->setFrameFormat(frame);

    // Line spacing between wrapped lines and between the lines of the text.
    QTextBlockFormat block;
    block.setLineHeight(m_settings.lineSpacing * m, QTextBlockFormat::LineDistanceHeight);
    block.setBottomMargin(m_settings.lineSpacing * m);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(block);
    QTextCharFormat typing;
    typing.setFont(scaledFont());
    typing.setForeground(m_settings.textColor);
    all.mergeCharFormat(typing);
    // In an empty document the merge above has no characters to act on; this gives the next typed
    // character the right font and colour.
    m_view->mergeCurrentCharFormat(typing);

    doc->setUndoRedoEnabled(undo);
}

void InPlaceTextEditor::setFocused(std::optional<QPointF> clickLocation)
{
    if (m_view->window()->focusWidget() == m_view || !m_view->isVisible())
        return;
    // Runs once control is back in the event loop; with this as context, Qt drops the call if the
    // editor is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, clickLocation] { focusTextView(clickLocation); }, Qt::QueuedConnection);
}

void InPlaceTextEditor::focusTextView(std::optional<QPointF> clickLocation)
{
    // Checked again, because visibility and focus may have changed while the call was queued.
    if (!m_view->isVisible() || m_view->window()->focusWidget() == m_view)
        return;
    m_view->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_view->textCursor();
    if (clickLocation && !cursor.hasSelection()) {
        // Goes from editor to viewport to document coordinates. With the viewport at the editor's
        // origin and scrolled down by 30, a click at (50, 10) tests the document at (50, 40).
        const QPointF inViewport = QPointF(m_view->viewport()->mapFrom(this, QPoint(0, 0))) + *clickLocation;
        const QPointF inDocument =
            inViewport + QPointF(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
        const int index = m_view->document()->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
        if (index >= 0) {
            cursor.setPosition(index);
            m_view->setTextCursor(cursor);
        }
    } else if (!cursor.hasSelection() && cursor.position() == 0 && !text().isEmpty()) {
        // Only a caret still at the start is moved, so one already placed elsewhere, or a
        // selection, stays.
        cursor.movePosition(QTextCursor::End);
        m_view->setTextCursor(cursor);
    }
    m_view->viewport()->update();
}

void InPlaceTextEditor::onTextChanged()
{
    if (m_settingText)
        return;
    // Emitted before measuring, so if the host sets another text from its slot, the height is
    // taken from that text.
    emit textEdited(text());
    updateHeight();
}

void InPlaceTextEditor::updateHeight()
{
    QTextDocument* doc = m_view->document();
    // The document's size includes the frame margins, which are removed here. A size of 100 with
    // padding 10 at magnification 2 leaves 60, and the reported height is 68 unless minimumHeight
    // is larger.
    const double insets = 2.0 * m_settings.verticalPadding * m_settings.magnification;
    const double used = doc->documentLayout()->documentSize().height() - insets;
    const double height = std::max(used + 8.0, minimumHeight);
    // This also runs from documentSizeChanged, so queuing keeps listeners from resizing the editor
    // in the middle of a layout. Queued heights arrive in order and the latest one stands.
    QMetaObject::invokeMethod(
        this, [this, height] { applyMeasuredHeight(height); }, Qt::QueuedConnection);
}

void InPlaceTextEditor::applyMeasuredHeight(double height)
{
    // Several measurements can be queued for one change; repeats of the same height end here.
    if (height == m_dynamicHeight)
        return;
    m_dynamicHeight = height;
    emit heightMeasured(height);
}

} // namespace fw
