/*
 * Builds the title, the name field and the buttons in one column and keeps "Save" in step with the
 * field. A change of the text, typed or set by code, arrives through textChanged, which updates
 * the button and then passes the text on as nameEdited. The sheet only accepts or rejects; storing
 * the preset is left to its user.
 */
#include "ui/editing/SavePresetSheet.h"

#include "core/generation/TextTrim.h"
#include "ui/common/Fonts.h"
#include "ui/common/SheetButtons.h"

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

    const SheetButtons buttons = SheetButtons::addTo(this, layout, QStringLiteral("cancelSavePresetButton"),
                                                     QStringLiteral("confirmSavePresetButton"));
    m_cancel = buttons.cancel;
    m_save = buttons.save;
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Return reaches a disabled default button only through click(); guard anyway.
        if (m_save->isEnabled())
            accept();
    });
    // The button is updated first, so a listener of nameEdited already finds it in the state that
    // fits the new text.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateSaveEnabled();
        emit nameEdited(text);
    });
    // The field starts empty without a textChanged, so this call is what disables "Save" at the
    // beginning.
    updateSaveEnabled();
}

QString SavePresetSheet::name() const
{
    // Not trimmed: " Intro " comes back with its spaces, and trimmedName() is there to remove
    // them.
    return m_name->text();
}

void SavePresetSheet::setName(const QString& name)
{
    m_name->setText(name);
    // setText emits no textChanged for an equal text; this call makes the button right in that
    // case too.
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
