#include "ui/editing/SavePresetSheet.h"

#include "core/generation/TextTrim.h"
#include "ui/common/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fw {

SavePresetSheet::SavePresetSheet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("savePresetSheet"));
    setAccessibleName(QStringLiteral("Save Preset"));
    setWindowTitle(QStringLiteral("Save Preset"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Save Preset"), this);
    title->setObjectName(QStringLiteral("savePresetTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(Fonts::headline(title->font()));
    layout->addWidget(title, 0, Qt::AlignHCenter);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("presetNameField"));
    m_name->setAccessibleName(QStringLiteral("Preset Name"));
    m_name->setPlaceholderText(QStringLiteral("Preset Name"));
    m_name->setFixedWidth(250);
    layout->addWidget(m_name, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelSavePresetButton"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("confirmSavePresetButton"));
    m_save->setAccessibleName(QStringLiteral("Save"));
    m_save->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Return reaches a disabled default button only through click(); guard anyway.
        if (m_save->isEnabled())
            accept();
    });
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateSaveEnabled();
        emit nameEdited(text);
    });
    updateSaveEnabled();
}

QString SavePresetSheet::name() const
{
    return m_name->text();
}

void SavePresetSheet::setName(const QString& name)
{
    m_name->setText(name);
    updateSaveEnabled();
}

QString SavePresetSheet::trimmedName(const QString& name)
{
    return TextTrim::trimmedWhiteSpace(name);
}

void SavePresetSheet::updateSaveEnabled()
{
    m_save->setEnabled(!trimmedName(m_name->text()).isEmpty());
}

} // namespace fw
