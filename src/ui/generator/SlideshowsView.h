#pragma once

#include "core/generation/SlideContentJSON.h"
#include "ui/generator/SlideStripView.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QSplitter;
class QTabWidget;

namespace fw {

class CredentialStore;
class GalleryView;
class GeneratorView;
class LivePreviewView;
class ModelContext;
class SlideshowGenerator;

// The Slideshows screen: the generator page. "Create" holds the strip of
// slide thumbnails, the live preview (where the text positions and sizes of
// new slides are set) and the settings panel; "History" the gallery. Built
// afresh on every visit: settings start at their defaults and the API key is
// read again from the credential store. A run under way when the page goes
// finishes on its own.
class SlideshowsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 320;

    // Null store: the store of this run.
    explicit SlideshowsView(ModelContext& context, QWidget* parent = nullptr, CredentialStore* store = nullptr);
    ~SlideshowsView() override;

    SlideshowGenerator& generator() const { return *m_generator; }
    int currentPreviewIndex() const { return m_currentPreviewIndex; }
    const PreviewAssetMapping& previewAssetMapping() const { return m_previewAssetMapping; }
    // The entry on the preview, or "Main Text" / "Subtitle Text" outside the list.
    SlideTextPair currentPreviewSlide() const;

    void regeneratePreviewMapping();
    void clampPreviewIndex();
    void updateBoxColorForStyle();
    void saveApiKey();
    void setPreviewMainText(const QString& text);
    void setPreviewSubtitle(const QString& text);
    void selectPreviewSlide(int index);
    void showPreviousSlide();
    void showNextSlide();
    void endPreviewEditing();

    QTabWidget* tabs() const { return m_tabs; }
    QSplitter* createSplitter() const { return m_split; }
    SlideStripView* strip() const { return m_strip; }
    LivePreviewView* preview() const { return m_preview; }
    GeneratorView* panel() const { return m_panel; }
    GalleryView* history() const { return m_history; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSettingChanged(int setting);
    void onCollectionsChanged();
    void refresh();
    void updateOverlay();
    void setCurrentPreviewIndex(int index);
    // The entries of the current text, parsed once per text: a keystroke
    // reaches several steps that all need them.
    const std::vector<SlideTextPair>& entries() const;

    ModelContext& m_context;
    CredentialStore& m_store;
    SlideshowGenerator* m_generator;
    int m_currentPreviewIndex = 0;
    PreviewAssetMapping m_previewAssetMapping;
    mutable QString m_parsedText;
    mutable std::vector<SlideTextPair> m_parsedEntries;
    mutable bool m_parsed = false;
    bool m_keyTyped = false;   // the field changed before the stored key arrived
    bool m_loadingKey = false; // the stored key is being put in: not saved again

    QTabWidget* m_tabs = nullptr;
    QSplitter* m_split = nullptr;
    SlideStripView* m_strip = nullptr;
    LivePreviewView* m_preview = nullptr;
    GeneratorView* m_panel = nullptr;
    GalleryView* m_history = nullptr;
};

} // namespace fw
