#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace fw {

// The "New Collection" alert: a "Name" field, "Cancel" and "Create". The
// field's text is handed on as typed, spaces and all; "Create" is never
// disabled, so an empty name makes a collection with an empty name.
class NewCollectionDialog final : public QDialog {
    Q_OBJECT
public:
    explicit NewCollectionDialog(const QString& name, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* createButton() const { return m_create; }

signals:
    void nameEdited(const QString& name);

private:
    QLineEdit* m_name = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace fw
