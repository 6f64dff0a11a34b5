#pragma once

#include "core/generation/SlideshowGenerator.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace fw {

class TextSizeSliders;

// The content of the "Content Template" card: the slide text editor with its
// validity badge, placeholder and tools, and the text-size sliders. Every
// keystroke and tool writes the generator's textInput at once.
class SlideTextEditorCard final : public QWidget {
    Q_OBJECT
public:
    static QString placeholderText(); // 126 characters
    static QString exampleText();     // 176 characters: two slides

    explicit SlideTextEditorCard(SlideshowGenerator& settings, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    // Shown only while the text is not empty; reads "Valid" or "Invalid".
    QWidget* badge() const { return m_badge; }
    QString badgeWord() const;
    QToolButton* libraryButton() const { return m_libraryButton; }
    QToolButton* exampleButton() const { return m_exampleButton; }
    QToolButton* prettifyButton() const { return m_prettifyButton; }
    QToolButton* fixNewlinesButton() const { return m_fixNewlinesButton; }
    QToolButton* clearButton() const { return m_clearButton; }
    TextSizeSliders* textSizeSliders() const { return m_sliders; }

    void loadExampleJSON();
    void applyTextTransform(QString (*transform)(const QString&));
    void clearContent();

signals:
    // "Library": the panel shows the content-template library.
    void libraryRequested();

private:
    QToolButton* toolButton(const QString& name, const QString& text, const QString& symbol);
    void syncFromSettings();
    void onEditorChanged();
    void enableTools(bool enabled);

    SlideshowGenerator& m_settings;
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_badge = nullptr;
    QLabel* m_badgeSymbol = nullptr;
    QLabel* m_badgeWord = nullptr;
    QToolButton* m_libraryButton = nullptr;
    QToolButton* m_exampleButton = nullptr;
    QToolButton* m_prettifyButton = nullptr;
    QToolButton* m_fixNewlinesButton = nullptr;
    QToolButton* m_clearButton = nullptr;
    TextSizeSliders* m_sliders = nullptr;
    bool m_writingEditor = false;
};

} // namespace fw
