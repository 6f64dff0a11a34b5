/*
 * Builds a window-modal dialog that asks for a name, with one text field and two buttons. Each
 * change to the field goes out through nameEdited as it happens, while the buttons end the dialog
 * through accept() or reject(). The dialog neither checks nor trims the name, so the caller
 * follows nameEdited or reads nameField() once the dialog ends.
 */
#include "ui/library/NewCollectionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fw {

NewCollectionDialog::NewCollectionDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("newCollectionDialog"));
    setAccessibleName(QStringLiteral("New Collection"));
    setWindowTitle(QStringLiteral("New Collection"));
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("New Collection"), this);
    title->setObjectName(QStringLiteral("newCollectionTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("newCollectionNameField"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setMinimumWidth(240);
    // Connected after the field got its starting text, so `name` itself is not reported.
    // textChanged also fires for setText(), so text set by code is reported too.
    connect(m_name, &QLineEdit::textChanged, this, &NewCollectionDialog::nameEdited);
    layout->addWidget(m_name);

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("newCollectionCancelButton"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_create = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    m_create->setObjectName(QStringLiteral("newCollectionCreateButton"));
    m_create->setAccessibleName(QStringLiteral("Create"));
    // Return pressed in the name field triggers this button.
    m_create->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace fw
