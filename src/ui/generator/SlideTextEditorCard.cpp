/*
 * Edits the slide JSON and shows whether it is valid. The text lives in the SlideshowGenerator:
 * typing, the text tools, the example and clearing write it with setTextInput, and its
 * settingChanged signal comes back to syncFromSettings, which updates the editor, badge and
 * buttons. The m_writingEditor flag keeps that update from being taken for typing and written
 * back. The generator is held by reference and has to outlive the card.
 */
#include "ui/generator/SlideTextEditorCard.h"

#include "core/generation/SlideJSONTools.h"
#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"
#include "ui/generator/PanelRows.h"
#include "ui/generator/TextSizeSliders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace fw {

namespace {

// The fill is the same colour at a tenth of its opacity, so its name needs the form with alpha;
// the text colour does not, for example #34c759 for the green. The id selector keeps the
// background on the badge and off the labels inside it.
QString badgeStyle(const QColor& colour)
{
    QColor fill = colour;
    fill.setAlphaF(0.1f);
    return QStringLiteral("#jsonValidityBadge { background: %1; border-radius: 6px; } QLabel { color: %2; }")
        .arg(fill.name(QColor::HexArgb), colour.name(QColor::HexRgb));
}

} // namespace

// A hint the editor shows while empty. It is not part of the editor's text, so it never reaches
// the settings or the validity check.
QString SlideTextEditorCard::placeholderText()
{
    return QStringLiteral("Paste JSON content here...\n"
                          "\n"
                          "Example:\n"
                          "{\n"
                          "  \"slides\": [\n"
                          "    {\n"
                          "      \"main\": \"Slide 1\",\n"
                          "      \"subtitle\": \"Subtitle 1\"\n"
                          "    }\n"
                          "  ]\n"
                          "}");
}

// Unlike the placeholder this becomes real text: loadExampleJSON writes it into the settings,
// where it is checked like typed input.
QString SlideTextEditorCard::exampleText()
{
    return QStringLiteral("{\n"
                          "  \"slides\": [\n"
                          "    {\n"
                          "      \"main\": \"First Slide\",\n"
                          "      \"subtitle\": \"Subtitle here\"\n"
                          "    },\n"
                          "    {\n"
                          "      \"main\": \"Second Slide\",\n"
                          "      \"subtitle\": \"Another subtitle\"\n"
                          "    }\n"
                          "  ]\n"
                          "}");
}

// The widgets are built first, then the signals are connected, and the sync comes last because it
// touches the editor, the badge and the tools.
SlideTextEditorCard::SlideTextEditorCard(SlideshowGenerator& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("contentTemplateSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Header: the label, then the badge while there is text.
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(PanelRows::symbol(QStringLiteral("text.quote"), 16, this, Palette::label()));
    auto* title = new QLabel(QStringLiteral("Slide Content (JSON)"), this);
    title->setObjectName(QStringLiteral("jsonHeaderTitle"));
    title->setFont(Fonts::headline(font()));
    header->addWidget(title);
    header->addStretch(1);
    m_badge = new QWidget(this);
    m_badge->setObjectName(QStringLiteral("jsonValidityBadge"));
    // Lets a plain QWidget paint the fill and rounded corners from its style sheet.
    m_badge->setAttribute(Qt::WA_StyledBackground);
    auto* badgeLayout = new QHBoxLayout(m_badge);
    badgeLayout->setContentsMargins(8, 4, 8, 4);
    badgeLayout->setSpacing(4);
    m_badgeWord = new QLabel(m_badge);
    m_badgeWord->setObjectName(QStringLiteral("jsonValidityWord"));
    QFont badgeFont = Fonts::caption(font());
    badgeFont.setBold(true);
    m_badgeWord->setFont(badgeFont);
    badgeLayout->addWidget(m_badgeWord);
    header->addWidget(m_badge);
    layout->addLayout(header);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("jsonTextEditor"));
    m_editor->setAccessibleName(QStringLiteral("Slide Content (JSON)"));
    m_editor->setPlaceholderText(placeholderText());
    m_editor->setFont(PanelRows::monospacedBodyFont());
    m_editor->setFixedHeight(250);
    m_editor->setTabChangesFocus(true); // Tab leaves the editor, so the tools are reachable
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit#jsonTextEditor { background: %1; border: 1px solid %2; "
                                           "border-radius: 12px; padding: 12px; }")
                                .arg(Palette::controlBackground().name(), Palette::separator().name()));
    layout->addWidget(m_editor);

    // Toolbar: library and example on the left, the text tools on the right.
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    m_libraryButton = toolButton(QStringLiteral("libraryButton"), QStringLiteral("Library"),
                                 QStringLiteral("books.vertical"));
    m_libraryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_exampleButton = toolButton(QStringLiteral("exampleButton"), QStringLiteral("Example"), QString());
    m_exampleButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addWidget(m_libraryButton);
    toolbar->addWidget(m_exampleButton);
    toolbar->addStretch(1);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(6);
    m_prettifyButton = toolButton(QStringLiteral("prettifyJSONButton"), QStringLiteral("Prettify JSON"),
                                  QStringLiteral("text.alignleft"));
    m_fixNewlinesButton = toolButton(QStringLiteral("fixNewlinesButton"), QStringLiteral("Fix Newlines"),
                                     QStringLiteral("wand.and.stars"));
    m_clearButton =
        toolButton(QStringLiteral("clearContentButton"), QStringLiteral("Clear Content"), QStringLiteral("trash"));
    // These buttons show only an icon, so their text moves to the tooltip; toolButton has already
    // set it as the accessible name.
    for (QToolButton* button : {m_prettifyButton, m_fixNewlinesButton, m_clearButton}) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setToolTip(button->text());
    }
    tools->addWidget(m_prettifyButton);
    tools->addWidget(m_fixNewlinesButton);
    auto* toolDivider = PanelRows::separator(this);
    toolDivider->setFixedSize(1, 16);
    tools->addWidget(toolDivider);
    tools->addWidget(m_clearButton);
    toolbar->addLayout(tools);
    layout->addLayout(toolbar);

    layout->addWidget(PanelRows::separator(this));
    m_sliders = new TextSizeSliders(settings, this);
    layout->addWidget(m_sliders);

    connect(m_libraryButton, &QToolButton::clicked, this, &SlideTextEditorCard::libraryRequested);
    connect(m_exampleButton, &QToolButton::clicked, this, &SlideTextEditorCard::loadExampleJSON);
    connect(m_prettifyButton, &QToolButton::clicked, this, [this] { applyTextTransform(&prettyPrintedJSON); });
    connect(m_fixNewlinesButton, &QToolButton::clicked, this,
            [this] { applyTextTransform(&escapeNewlinesInStrings); });
    connect(m_clearButton, &QToolButton::clicked, this, &SlideTextEditorCard::clearContent);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &SlideTextEditorCard::onEditorChanged);
    // Also catches changes made outside this card, such as an edit in the preview. Other settings
    // do not affect the editor or the badge.
    connect(&m_settings, &SlideshowGenerator::settingChanged, this, [this](SlideshowGenerator::Setting setting) {
        if (setting == SlideshowGenerator::Setting::textInput)
            syncFromSettings();
    });
    // Shows text the generator already holds and gives the badge and tools their first state,
    // since no signal has arrived yet.
    syncFromSettings();
}

// An empty symbol leaves the button without an icon, as for "Example". Strong focus lets a button
// take the focus by click as well as by Tab.
QToolButton* SlideTextEditorCard::toolButton(const QString& name, const QString& text, const QString& symbol)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    if (!symbol.isEmpty())
        button->setIcon(Symbols::icon(symbol));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(false); // bordered
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QString SlideTextEditorCard::badgeWord() const
{
    return m_badgeWord->text();
}

// Replaces the current text without asking. Going through the settings rather than the editor
// updates the other views of the text too.
void SlideTextEditorCard::loadExampleJSON()
{
    m_settings.setTextInput(exampleText());
}

// Works on the text in the settings and writes the result back as a single change. The parameter
// is a plain function pointer, so a lambda with captures cannot be passed.
void SlideTextEditorCard::applyTextTransform(QString (*transform)(const QString&))
{
    m_settings.setTextInput(transform(m_settings.textInput()));
}

// With the text empty, the following sync hides the badge and disables the text tools.
void SlideTextEditorCard::clearContent()
{
    m_settings.setTextInput(QString());
}

// setPlainText emits textChanged before it returns, so the flag is still set when syncFromSettings
// causes the change, and only edits made in the editor itself are passed on.
void SlideTextEditorCard::onEditorChanged()
{
    if (m_writingEditor)
        return;
    m_settings.setTextInput(m_editor->toPlainText());
}

void SlideTextEditorCard::syncFromSettings()
{
    const QString text = m_settings.textInput();
    // While the user types, the setting already equals the editor's text and this block is
    // skipped. Setting the text again would reset the caret and clear the undo history on each
    // keystroke.
    if (m_editor->toPlainText() != text) {
        // A tool, the library or the preview changed the text: show it, with
        // the caret kept where it was as far as the new text allows.
        const QScopedValueRollback<bool> writing(m_writingEditor, true);
        const int caret = m_editor->textCursor().position();
        m_editor->setPlainText(text);
        QTextCursor cursor = m_editor->textCursor();
        // QTextCursor refuses a position past the end. A caret at 120 in a text cut to 80
        // characters moves to 80.
        cursor.setPosition(std::min(caret, int(text.size())));
        m_editor->setTextCursor(cursor);
    }

    const bool hasText = !text.isEmpty();
    // Hiding keeps the symbol and word of the last state, which are used again if the next text
    // has the same validity.
    m_badge->setVisible(hasText);
    if (hasText) {
        const bool valid = isValidSlideJSON(text);
        const QColor colour = valid ? QColor(52, 199, 89) : QColor(255, 149, 0);
        const QString word = valid ? QStringLiteral("Valid") : QStringLiteral("Invalid");
        const QString symbol =
            valid ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
        // The symbol's object name records the state on show. While validity stays the same,
        // typing does not restyle the badge or rebuild its symbol; the tools are still enabled
        // because the text may have been empty before.
        if (m_badgeSymbol && m_badgeSymbol->objectName() == symbol)
            return enableTools(true);
        m_badge->setStyleSheet(badgeStyle(colour));
        // Deleting the old label also takes it out of the layout. On the first run the pointer is
        // null, which delete allows.
        delete m_badgeSymbol;
        m_badgeSymbol = PanelRows::symbol(symbol, 12, m_badge, colour);
        // The check above reads this name on the next sync; without it the badge would be rebuilt
        // each time.
        m_badgeSymbol->setObjectName(symbol);
        // Position 0 puts the symbol in front of the word. The cast holds because the constructor
        // gives the badge a QHBoxLayout.
        static_cast<QHBoxLayout*>(m_badge->layout())->insertWidget(0, m_badgeSymbol);
        m_badgeWord->setText(word);
        m_badge->setAccessibleName(word);
    }
    enableTools(hasText);
}

// Library and Example are left out: they are ways to get text, so they stay usable while the
// editor is empty.
void SlideTextEditorCard::enableTools(bool enabled)
{
    for (QToolButton* button : {m_prettifyButton, m_fixNewlinesButton, m_clearButton})
        button->setEnabled(enabled);
}

} // namespace fw
