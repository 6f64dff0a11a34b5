#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fw {

// The library's save sheet: a name, and in create mode the content too.
// "Save" stays disabled while the name (and in create mode the content),
// trimmed of spaces and tabs, is empty; Escape cancels, Return saves.
class SaveTemplateSheet final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { createNew, saveCurrent };

    SaveTemplateSheet(Mode mode, QWidget* parent);

    Mode mode() const { return m_mode; }
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* contentEditor() const { return m_content; } // create mode only, else null
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    QString name() const;
    QString content() const; // create mode: the typed content

private:
    void updateSaveEnabled();

    Mode m_mode;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_content = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace fw
