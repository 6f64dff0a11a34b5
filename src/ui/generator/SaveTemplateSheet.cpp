/*
 * A window-modal dialog that collects a template's name and, when creating a new one, its content
 * too. It stores nothing itself: Save accepts the dialog, and the caller reads name() and
 * content() afterwards. Every text change runs updateSaveEnabled, which keeps Save disabled while
 * a required field is blank.
 */
#include "ui/generator/SaveTemplateSheet.h"

#include "core/generation/TextTrim.h"
#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/SheetButtons.h"
#include "ui/generator/PanelRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fw {

SaveTemplateSheet::SaveTemplateSheet(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    const bool creating = mode == Mode::createNew;
    setObjectName(QStringLiteral("saveTemplateSheet"));
    const QString title = creating ? QStringLiteral("Create New Template") : QStringLiteral("Save Content Template");
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    // The size is fixed per mode; the field widths below, 400 and 250, are chosen to fit inside it
    // with the 24 point margins.
    setFixedSize(creating ? QSize(450, 400) : QSize(300, 150));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("saveTemplateTitle"));
    heading->setFont(Fonts::headline(font()));
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_name->setAccessibleName(QStringLiteral("Template Name"));
    m_name->setPlaceholderText(QStringLiteral("Template Name"));
    m_name->setFixedWidth(creating ? 400 : 250);
    layout->addWidget(m_name, 0, Qt::AlignHCenter);

    // The editor is made only in this mode, so other methods must test m_content before using it.
    if (creating) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(4);
        stack->addWidget(PanelRows::caption(QStringLiteral("Content"), QStringLiteral("templateContentCaption"), this));
        m_content = new QPlainTextEdit(this);
        m_content->setObjectName(QStringLiteral("templateContentEditor"));
        m_content->setAccessibleName(QStringLiteral("Content"));
        m_content->setFont(PanelRows::monospacedBodyFont());
        m_content->setFixedSize(400, 200);
        // Tab moves on to the next control instead of typing a tab into the content.
        m_content->setTabChangesFocus(true);
        // The palette colours are read once, here, and name() drops their alpha, so the border is
        // drawn opaque.
        m_content->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; "
                                                "border-radius: 6px; }")
                                     .arg(Palette::controlBackground().name(), Palette::separator().name()));
        stack->addWidget(m_content);
        layout->addLayout(stack);
        // The slot uses m_save, which is assigned further down, so no text may be set in the
        // editor before then.
        connect(m_content, &QPlainTextEdit::textChanged, this, &SaveTemplateSheet::updateSaveEnabled);
    }

    const SheetButtons buttons = SheetButtons::addTo(this, layout, QStringLiteral("saveTemplateCancelButton"),
                                                     QStringLiteral("saveTemplateSaveButton"));
    m_cancel = buttons.cancel;
    m_save = buttons.save;
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_name, &QLineEdit::textChanged, this, &SaveTemplateSheet::updateSaveEnabled);
    // Sets the first state by hand, since no text has changed yet: with empty fields, Save starts
    // disabled.
    updateSaveEnabled();
}

QString SaveTemplateSheet::name() const
{
    // Returned as typed; trimming is used only to decide whether Save is enabled.
    return m_name->text();
}

QString SaveTemplateSheet::content() const
{
    return m_content ? m_content->toPlainText() : QString();
}

void SaveTemplateSheet::updateSaveEnabled()
{
    // A name of only spaces counts as blank. When creating, the content must pass the same test.
    bool enabled = !TextTrim::trimmedWhiteSpace(m_name->text()).isEmpty();
    if (m_content)
        enabled = enabled && !TextTrim::trimmedWhiteSpace(m_content->toPlainText()).isEmpty();
    m_save->setEnabled(enabled);
}

} // namespace fw
