#pragma once

#include "core/model/LiveQuery.h"
#include "ui/editing/SavePresetSheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;

namespace fw {

class SlideInspectorView;
class SlidePreset;
class TintedActionLabel;

// The "Presets" card of the slide inspector: the "Saved Presets" menu ("None",
// then every preset newest first, live), Apply and Delete (disabled with no
// preset chosen) and "Save Current Settings as Preset", which opens the "Save
// Preset" sheet. Acts on the inspector's current slide and colour binding.
class SlidePresetsSection final : public QWidget {
    Q_OBJECT
public:
    explicit SlidePresetsSection(SlideInspectorView& inspector);
    ~SlidePresetsSection() override;

    std::shared_ptr<SlidePreset> selectedPreset() const { return m_selected; }
    // Chooses a preset (null: "None"), as picking it in the menu does.
    void setSelectedPreset(std::shared_ptr<SlidePreset> preset);
    // The presets as the menu lists them, newest first.
    std::vector<std::shared_ptr<SlidePreset>> presets() const;

    // Opens the sheet with an empty name.
    void showSavePresetDialog();
    void cancelSavePreset();
    void confirmSavePreset();
    // Makes a preset of the slide under the trimmed typed name, inserts it and chooses it.
    void savePreset();
    void applySelectedPreset();
    void deleteSelectedPreset();

    bool showingSaveDialog() const;
    QString newPresetName() const { return m_newPresetName; }
    SavePresetSheet* saveSheet() const { return m_sheet; }
    QComboBox* picker() const { return m_picker; }
    TintedActionLabel* applyButton() const { return m_apply; }
    TintedActionLabel* deleteButton() const { return m_delete; }
    TintedActionLabel* saveButton() const { return m_save; }

private:
    void rebuildMenu();
    void updateButtons();

    SlideInspectorView& m_inspector;
    LiveQuery<SlidePreset>* m_query = nullptr;
    std::shared_ptr<SlidePreset> m_selected;
    QString m_newPresetName;
    QComboBox* m_picker = nullptr;
    // The presets behind the menu's rows after "None", in row order.
    std::vector<std::shared_ptr<SlidePreset>> m_rows;
    TintedActionLabel* m_apply = nullptr;
    TintedActionLabel* m_delete = nullptr;
    TintedActionLabel* m_save = nullptr;
    QPointer<SavePresetSheet> m_sheet;
};

} // namespace fw
