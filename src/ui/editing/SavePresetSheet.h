#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fw {

// The 300 × 150 "Save Preset" sheet: a "Preset Name" field, "Cancel"
// (Escape) and "Save" (Return, the default button). "Save" is disabled while
// the name, with spaces and tabs removed at both ends, is empty. Window-modal
// over its parent; Save accepts, Cancel and Escape reject.
class SavePresetSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 300;
    static constexpr int sheetHeight = 150;

    explicit SavePresetSheet(QWidget* parent = nullptr);

    // The name as typed.
    QString name() const;
    void setName(const QString& name);
    // The name with spaces and tabs (not line breaks) removed at both ends.
    static QString trimmedName(const QString& name);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

signals:
    void nameEdited(const QString& name);

private:
    void updateSaveEnabled();

    QLineEdit* m_name = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace fw
