#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>
#include <optional>

namespace fw {

class CaretTextView;

// The in-place editor laid over a text block while it is retyped: a plain
// text widget without background or scroll bars whose glyphs may be drawn in a
// clear colour, so that only its caret shows over the styled lines beneath.
//
// Bindings: the host gives the text (setText, which keeps the selection and
// does nothing for an equal text), reads keystrokes from textEdited, asks for
// the keyboard focus with setFocused, learns the end of editing from
// editingEnded (the text widget lost the focus) and receives the measured
// height from heightMeasured, posted to the event queue and only when it
// differs from dynamicHeight().
class InPlaceTextEditor : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QFont font;                          // point size in points of the container (1 point = 1 unit)
        QColor textColor = Qt::transparent;
        Qt::Alignment alignment = Qt::AlignHCenter;
        QColor insertionPointColor = Qt::black;
        double verticalPadding = 2.0;        // top and bottom inset; left and right are 8
        double lineSpacing = 3.0;            // extra space between lines
        double magnification = 1.0;          // the block's scale: font, insets and spacing grow with it
        bool operator==(const Settings&) const = default;
    };
    static constexpr double horizontalInset = 8.0;
    static constexpr double minimumHeight = 40.0;

    InPlaceTextEditor(const QString& text, const Settings& settings, QWidget* parent = nullptr);
    ~InPlaceTextEditor() override;

    QString text() const;
    void setText(const QString& text);
    void setSettings(const Settings& settings);
    const Settings& settings() const { return m_settings; }

    // Asks for the keyboard focus (posted to the event queue) when the editor
    // sits in a window and does not have it; the caret then goes to the
    // character at `clickLocation` (editor coordinates), or to the end of a
    // non-empty text when there is none.
    void setFocused(std::optional<QPointF> clickLocation);

    double dynamicHeight() const { return m_dynamicHeight; }
    void setDynamicHeight(double height) { m_dynamicHeight = height; }

    CaretTextView* textView() const { return m_view; }

signals:
    void textEdited(const QString& text);
    void editingEnded();
    void heightMeasured(double height);
    void escapePressed();

private:
    void applySettings();
    void applyParagraphFormat();
    void focusTextView(std::optional<QPointF> clickLocation);
    void onTextChanged();
    void updateHeight();
    void applyMeasuredHeight(double height);
    QFont scaledFont() const;

    CaretTextView* m_view;
    Settings m_settings;
    double m_dynamicHeight = minimumHeight;
    bool m_settingText = false;
};

} // namespace fw
