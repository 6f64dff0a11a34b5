/*
 * Builds a card that lists the stored presets in a combo box and saves, applies or deletes them
 * through the inspector's slide and model context. A live query drives rebuildMenu, which copies
 * the results into m_rows and refills the box, so that a box index stands one above its place in
 * m_rows. Picking, saving and deleting end in setSelectedPreset, which sets the box's index and
 * then the buttons. The name typed in the sheet travels through m_newPresetName, which savePreset
 * reads once the sheet is accepted.
 */
#include "ui/editing/SlidePresetsSection.h"

#include "core/model/ModelContext.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/Divider.h"
#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/SymbolLabel.h"
#include "ui/common/TintedActionLabel.h"
#include "ui/editing/SavePresetSheet.h"
#include "ui/editing/SlideInspectorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace fw {

namespace {

// Newest first; presets made within the same clock tick by insertion, newest first.
bool newerFirst(const SlidePreset& a, const SlidePreset& b)
{
    if (a.createdAt() != b.createdAt())
        return b.createdAt() < a.createdAt();
    // The higher id sorts first: with equal times and ids 7 and 5, the test 5 < 7 puts 7 in front.
    // A preset compared with itself gives false, as a sort order must.
    return b.persistentId() < a.persistentId();
}

TintedActionLabel* smallLabel(const QString& symbol, const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new TintedActionLabel(symbol, text, Palette::secondaryLabel(), parent);
    label->setObjectName(name);
    label->setFont(Fonts::caption(label->font()));
    label->setSpacing(4);
    return label;
}

} // namespace

SlidePresetsSection::SlidePresetsSection(SlideInspectorView& inspector) : m_inspector(inspector)
{
    setObjectName(QStringLiteral("presetsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* pickerStack = new QWidget(this);
    auto* pickerLayout = new QVBoxLayout(pickerStack);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(8);
    pickerLayout->addWidget(new SymbolLabel(QStringLiteral("Saved Presets"), QStringLiteral("star.fill"), true, pickerStack));
    m_picker = new QComboBox(pickerStack);
    m_picker->setObjectName(QStringLiteral("presetPicker"));
    m_picker->setAccessibleName(QStringLiteral("Preset"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width comes from eight characters instead of the longest preset name, so a long name
    // cannot widen the card.
    m_picker->setMinimumContentsLength(8);
    pickerLayout->addWidget(m_picker);
    layout->addWidget(pickerStack);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_apply = smallLabel(QStringLiteral("arrow.down.circle"), QStringLiteral("Apply"),
                         QStringLiteral("applyPresetButton"), this);
    m_delete = smallLabel(QStringLiteral("trash"), QStringLiteral("Delete"), QStringLiteral("deletePresetButton"), this);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);

    layout->addWidget(new Divider(this));

    m_save = new TintedActionLabel(QStringLiteral("square.and.arrow.down"), QStringLiteral("Save Current Settings as Preset"),
                                   SystemColors::systemGreen(), this);
    m_save->setObjectName(QStringLiteral("savePresetButton"));
    layout->addWidget(m_save);

    m_query = inspector.context().query<SlidePreset>(&newerFirst, {}, this);
    connect(m_query, &LiveQueryBase::changed, this, &SlidePresetsSection::rebuildMenu);
    // activated fires only for a pick by the user, so an index set from code does not come back
    // here. Row 0 is "None"; row 2 gives m_rows[1].
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        setSelectedPreset(index > 0 && size_t(index) <= m_rows.size() ? m_rows[size_t(index - 1)] : nullptr);
    });
    connect(m_apply, &QPushButton::clicked, this, &SlidePresetsSection::applySelectedPreset);
    connect(m_delete, &QPushButton::clicked, this, &SlidePresetsSection::deleteSelectedPreset);
    connect(m_save, &QPushButton::clicked, this, &SlidePresetsSection::showSavePresetDialog);
    // The first fill needs the query, the box and both action labels in place, since it ends in
    // updateButtons.
    rebuildMenu();
}

SlidePresetsSection::~SlidePresetsSection() = default;

std::vector<std::shared_ptr<SlidePreset>> SlidePresetsSection::presets() const
{
    return m_query->results();
}

void SlidePresetsSection::setSelectedPreset(std::shared_ptr<SlidePreset> preset)
{
    m_selected = std::move(preset);
    const auto it = std::find(m_rows.begin(), m_rows.end(), m_selected);
    // The second preset in m_rows gets index 2. A preset that has no row yet shows "None" while
    // m_selected still holds it; a later rebuildMenu that finds its row puts the index right.
    m_picker->setCurrentIndex(m_selected && it != m_rows.end() ? int(it - m_rows.begin()) + 1 : 0);
    updateButtons();
}

void SlidePresetsSection::rebuildMenu()
{
    m_rows = m_query->results();
    // A preset deleted elsewhere is no longer a choice.
    if (m_selected && std::find(m_rows.begin(), m_rows.end(), m_selected) == m_rows.end())
        m_selected.reset();
    // Clearing and refilling move the current index; listeners of the box must not see those
    // steps. The blocker lasts to the end of the method, so it covers setSelectedPreset too.
    const QSignalBlocker blocker(m_picker);
    m_picker->clear();
    m_picker->addItem(QStringLiteral("None"));
    for (const auto& preset : m_rows)
        m_picker->addItem(preset->name(), preset->id());
    // Finds the chosen preset's new row, for example 3 instead of 2 after a newer preset came in.
    setSelectedPreset(m_selected);
}

void SlidePresetsSection::updateButtons()
{
    const bool chosen = m_selected != nullptr;
    m_apply->setEnabled(chosen);
    m_delete->setEnabled(chosen);
    const QColor idle = SystemColors::systemGray(0.1);
    const auto tint = [](QColor color, double opacity) {
        color.setAlphaF(float(opacity));
        return color;
    };
    if (chosen) {
        m_apply->setColors(SystemColors::systemBlue(), tint(SystemColors::systemBlue(), 0.2));
        m_delete->setColors(SystemColors::systemRed(), tint(SystemColors::systemRed(), 0.1));
    } else {
        m_apply->setColors(Palette::secondaryLabel(), idle);
        m_delete->setColors(Palette::secondaryLabel(), idle);
    }
}

void SlidePresetsSection::showSavePresetDialog()
{
    // The sheet is reused, so the name is emptied first and then handed over; otherwise the last
    // one would show again.
    m_newPresetName.clear();
    // Connecting only on creation gives one save per acceptance. A destroyed sheet reads as null
    // through the QPointer and is made anew.
    if (!m_sheet) {
        m_sheet = new SavePresetSheet(&m_inspector);
        connect(m_sheet, &SavePresetSheet::nameEdited, this, [this](const QString& name) { m_newPresetName = name; });
        connect(m_sheet, &QDialog::accepted, this, &SlidePresetsSection::confirmSavePreset);
    }
    m_sheet->setName(m_newPresetName);
    m_sheet->open();
    m_sheet->nameField()->setFocus();
}

void SlidePresetsSection::cancelSavePreset()
{
    // Rejecting emits no accepted signal, so no preset is saved.
    if (m_sheet)
        m_sheet->reject();
}

void SlidePresetsSection::confirmSavePreset()
{
    savePreset();
    // QDialog has already hidden the sheet when accepted arrives, so this serves direct calls.
    // hide() does not emit accepted, hence no second save.
    if (m_sheet && m_sheet->isVisible())
        m_sheet->hide();
}

bool SlidePresetsSection::showingSaveDialog() const
{
    return m_sheet && m_sheet->isVisible();
}

void SlidePresetsSection::savePreset()
{
    const QString name = SavePresetSheet::trimmedName(m_newPresetName);
    // The inspector must hold a slide at this point, since the preset is made from it.
    auto preset = SlidePreset::create(*m_inspector.slide(), name);
    m_inspector.context().insert(preset);
    setSelectedPreset(preset);
}

void SlidePresetsSection::applySelectedPreset()
{
    if (!m_selected)
        return;
    // Keep the preset alive through the writes, whatever observers do.
    const auto preset = m_selected;
    m_inspector.applyPreset(*preset);
}

void SlidePresetsSection::deleteSelectedPreset()
{
    if (!m_selected)
        return;
    // A rebuildMenu run after the removal resets m_selected; this copy keeps the preset alive
    // until the method ends.
    const auto preset = m_selected;
    m_inspector.context().remove(preset);
    setSelectedPreset(nullptr);
}

} // namespace fw
