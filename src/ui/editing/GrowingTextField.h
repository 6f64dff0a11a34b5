#pragma once

#include <QPlainTextEdit>

namespace fw {

// A plain-text field that grows with its text between a minimum and a maximum
// number of lines and scrolls beyond that; wraps at the field's width. Tab and
// Shift+Tab move the focus (line breaks are typed with Return).
//
// setText() shows a value from outside (a record) without reporting it and
// keeps the caret where it was; `edited` reports each change the user makes.
class GrowingTextField final : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextField(const QString& placeholder, int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Shows the text; nothing happens when it is the text shown already.
    void setText(const QString& text);
    int visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void edited(const QString& text);

private:
    int heightForLines(int lines) const;

    int m_minimumLines;
    int m_maximumLines;
    bool m_settingText = false;
};

} // namespace fw
