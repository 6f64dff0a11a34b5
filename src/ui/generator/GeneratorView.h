#pragma once

#include "core/generation/SlideshowGenerator.h"

#include <QPointer>
#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace fw {

class ColorOptionPicker;
class ContentLibraryView;
class TextStylePicker;
class InspectorCard;
class SlideTextEditorCard;

// The generator's settings panel: six cards of controls over the generator's
// settings, and the Generate button. Keeps no setting of its own; every
// control reads and writes the generator, and follows it when it changes.
class GeneratorView final : public QScrollArea {
    Q_OBJECT
public:
    explicit GeneratorView(SlideshowGenerator& settings, QWidget* parent = nullptr);
    ~GeneratorView() override;

    // The Generate button's title and colour for the current settings.
    QString generateButtonTitle() const;
    QString generateButtonSymbol() const;
    QColor generateButtonBackground() const;
    bool isGenerateEnabled() const;
    // "N asset(s) available".
    static QString availableAssetsText(std::size_t count);

    // The key could not go to the Secret Service: say it lasts only this run.
    void setKeyKeptInMemoryOnly(bool memoryOnly);

    void showApiKeyInfo();
    void openLibrary();

    InspectorCard* card(int index) const; // the six cards, in order
    QCheckBox* aiToggle() const { return m_aiToggle; }
    QWidget* aiFields() const { return m_aiFields; }
    QLineEdit* apiKeyField() const { return m_apiKeyField; }
    QToolButton* apiKeyInfoButton() const { return m_apiKeyInfoButton; }
    QFrame* apiKeyInfoPopover() const;
    QLabel* keyStorageNote() const { return m_keyStorageNote; }
    QPlainTextEdit* customPromptEditor() const { return m_customPrompt; }
    QLineEdit* batchNameField() const { return m_batchName; }
    QComboBox* sourcePicker() const { return m_sourcePicker; }
    QLabel* availableAssetsLabel() const { return m_availableAssets; }
    QComboBox* aspectRatioPicker() const { return m_aspectRatioPicker; }
    QLabel* bulkCountLabel() const { return m_bulkCountLabel; }
    QSlider* bulkCountSlider() const { return m_bulkCountSlider; }
    QWidget* visualStyleSection() const { return m_visualStyle; }
    TextStylePicker* stylePicker() const { return m_stylePicker; }
    QWidget* boxColorRow() const { return m_boxColorRow; } // with its divider; only for boxed
    ColorOptionPicker* boxColorPicker() const { return m_boxColorPicker; }
    QWidget* borderRow() const { return m_borderRow; } // with its divider; only for classic
    ColorOptionPicker* borderPicker() const { return m_borderPicker; }
    SlideTextEditorCard* contentTemplateSection() const { return m_contentTemplate; }
    QPushButton* generateButton() const { return m_generateButton; }
    ContentLibraryView* library() const;

signals:
    // One per click on the enabled Generate button.
    void generateRequested();

private:
    QWidget* buildAiSection();
    QWidget* buildAssetSourceSection();
    QWidget* buildCanvasSizeSection();
    QWidget* buildParametersSection();
    QWidget* buildVisualStyleSection();
    void onSettingChanged(SlideshowGenerator::Setting setting);
    void syncAiSection();
    void syncSourcePicker();
    void syncAspectRatio();
    void syncBulkCount();
    void syncVisualStyle();
    void syncGenerateButton();

    SlideshowGenerator& m_settings;
    QList<InspectorCard*> m_cards;
    QCheckBox* m_aiToggle = nullptr;
    QWidget* m_aiFields = nullptr;
    QLineEdit* m_apiKeyField = nullptr;
    QToolButton* m_apiKeyInfoButton = nullptr;
    QPointer<QFrame> m_popover;
    QLabel* m_keyStorageNote = nullptr;
    QPlainTextEdit* m_customPrompt = nullptr;
    QLineEdit* m_batchName = nullptr;
    QComboBox* m_sourcePicker = nullptr;
    QLabel* m_availableAssets = nullptr;
    QComboBox* m_aspectRatioPicker = nullptr;
    QLabel* m_bulkCountLabel = nullptr;
    QSlider* m_bulkCountSlider = nullptr;
    QWidget* m_visualStyle = nullptr;
    TextStylePicker* m_stylePicker = nullptr;
    QWidget* m_boxColorRow = nullptr;
    ColorOptionPicker* m_boxColorPicker = nullptr;
    QWidget* m_borderRow = nullptr;
    ColorOptionPicker* m_borderPicker = nullptr;
    SlideTextEditorCard* m_contentTemplate = nullptr;
    QPushButton* m_generateButton = nullptr;
    QPointer<ContentLibraryView> m_library;
    bool m_syncing = false;
};

} // namespace fw
