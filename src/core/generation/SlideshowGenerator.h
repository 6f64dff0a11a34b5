#pragma once

#include "core/generation/OpenAIService.h"
#include "core/model/AspectRatio.h"
#include "core/model/LiveQuery.h"
#include "core/model/SlideStyle.h"
#include "core/model/TextStyle.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class Asset;
class Collection;
class ModelContext;

// The generator page's settings and its batch generation: one Generate press
// makes one batch of slideshows in the store, from the slide text or from AI
// variations of it. Settings are read when each step runs, so an AI reply uses
// the settings current when it arrives. Main thread only.
class SlideshowGenerator final : public QObject {
    Q_OBJECT
public:
    enum class Setting {
        bulkCount,
        selectedStyle,
        selectedAspectRatio,
        textInput,
        templateTextPos,
        templateTextScale,
        templateSubtitlePos,
        templateSubtitleScale,
        boxColor,
        selectedCollection,
        openAiApiKey,
        customPrompt,
        batchName,
        isAiMode,
    };
    Q_ENUM(Setting)

    // Index in [0, count) for a source of `count` assets (count > 0).
    using RandomIndex = std::function<std::size_t(std::size_t count)>;

    static QString defaultTextInput(); // the one-slide example document (89 characters)
    static QString defaultPrompt();    // the default custom prompt (122 characters)

    explicit SlideshowGenerator(ModelContext& context, QObject* parent = nullptr);
    ~SlideshowGenerator() override;

    double slideCount() const { return m_slideCount; }
    double bulkCount() const { return m_bulkCount; }
    void setBulkCount(double value);
    TextStyle selectedStyle() const { return m_template.textStyle; }
    void setSelectedStyle(TextStyle value);
    AspectRatio selectedAspectRatio() const { return m_selectedAspectRatio; }
    void setSelectedAspectRatio(AspectRatio value);
    QString textInput() const { return m_textInput; }
    void setTextInput(const QString& value);
    QPointF templateTextPos() const { return m_template.textPos; }
    void setTemplateTextPos(QPointF value);
    double templateTextScale() const { return m_template.textScale; }
    void setTemplateTextScale(double value);
    QPointF templateSubtitlePos() const { return m_template.subtitlePos; }
    void setTemplateSubtitlePos(QPointF value);
    double templateSubtitleScale() const { return m_template.subtitleScale; }
    void setTemplateSubtitleScale(double value);
    QColor boxColor() const { return m_boxColor; }
    void setBoxColor(const QColor& value);
    // The style every generated slide gets: the selected style, the template
    // positions and scales, and the box colour as colour text.
    SlideStyle templateStyle() const;
    // None means all assets.
    std::shared_ptr<Collection> selectedCollection() const { return m_selectedCollection; }
    void setSelectedCollection(std::shared_ptr<Collection> value);
    QString openAiApiKey() const { return m_openAiApiKey; }
    void setOpenAiApiKey(const QString& value);
    QString customPrompt() const { return m_customPrompt; }
    void setCustomPrompt(const QString& value);
    QString batchName() const { return m_batchName; }
    void setBatchName(const QString& value);
    bool isAiMode() const { return m_isAiMode; }
    void setAiMode(bool value);
    bool isGenerating() const { return m_isGenerating; }

    // All assets and all collections, in store order; owned by the generator.
    LiveQuery<Asset>* assets() const { return m_assets; }
    LiveQuery<Collection>* collections() const { return m_collections; }
    ModelContext& context() const { return m_context; }
    // The chat client, for its base URL and time-out.
    OpenAIService& openAIService() { return m_service; }
    // Replaces the uniform random source used to draw each slide's asset.
    void setRandomIndex(RandomIndex randomIndex);

    // The asset source: all assets, or those of the selected collection.
    std::vector<std::shared_ptr<Asset>> filteredAssets() const;

    // Starts one generation run on a later turn of the event loop and returns;
    // the run makes its slideshows one per turn, so screens follow it live.
    void generateSlideshows();

    // Ends the generator's life without cancelling a run: at once when none is
    // under way, else after the last one has made its slideshows, with the
    // settings as they were left. For a page that goes away mid-run; takes
    // ownership (detaches from any parent), so call it instead of deleting.
    void deleteWhenIdle();

    // Makes at most one slideshow from the first slideCount entries of content
    // and inserts it; nothing when the text gives no pair or the source is empty.
    void createSlideshow(const QString& content, const QString& boxColorHex, const QUuid& batchId,
                         const QString& batchName);

signals:
    void settingChanged(fw::SlideshowGenerator::Setting setting);
    void isGeneratingChanged(bool isGenerating);

private:
    template <typename T>
    void assign(T& field, const T& value, Setting setting);
    void runGeneration();
    // Makes one slideshow per content, one per turn of the event loop, then
    // ends the run.
    void createInTurns(const QStringList& contents, qsizetype next, const QString& boxColorHex, const QUuid& batchId,
                       const QString& batchName);
    void endRun();
    void setGenerating(bool value);

    ModelContext& m_context;
    LiveQuery<Asset>* m_assets;
    LiveQuery<Collection>* m_collections;
    RandomIndex m_randomIndex;

    double m_slideCount = 5;
    double m_bulkCount = 1;
    AspectRatio m_selectedAspectRatio = AspectRatio::tiktok;
    QString m_textInput;
    // Style, positions and scales; the box colour is kept as picked in
    // m_boxColor and turned into text when a run starts.
    SlideStyle m_template;
    QColor m_boxColor = Qt::black;
    std::shared_ptr<Collection> m_selectedCollection;
    QString m_openAiApiKey;
    QString m_customPrompt;
    QString m_batchName;
    bool m_isAiMode = false;
    bool m_isGenerating = false;
    int m_runsUnderWay = 0; // from the press to the end of each run
    bool m_deleteWhenIdle = false;

    // Last, so it goes first: its pending replies die before the state they would touch.
    OpenAIService m_service;
};

} // namespace fw
