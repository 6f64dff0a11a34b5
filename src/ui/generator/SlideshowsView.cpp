/*
 * Ties the slideshow generator to the slide strip, the live preview, the settings panel and the
 * history tab. The generator holds the text and style: edits are written to it, its settingChanged
 * signal reaches onSettingChanged, which corrects dependent state, and refresh then passes the
 * result to the strip and the preview. The page itself keeps the current slide index, the asset
 * chosen for each entry and a cache of the parsed text. The API key is loaded from the credential
 * store and saved there when it changes, with two flags telling loading from typing.
 */
#include "ui/generator/SlideshowsView.h"

#include "core/app/Updater.h"
#include "core/generation/SlideJSONTools.h"
#include "core/generation/SlideshowGenerator.h"
#include "core/model/ModelContext.h"
#include "ui/app/CredentialStore.h"
#include "ui/common/Symbols.h"
#include "ui/editing/ClearFirstResponder.h"
#include "ui/gallery/GalleryView.h"
#include "ui/generator/GeneratorView.h"
#include "ui/generator/LivePreviewView.h"

#include <QEvent>
#include <QRandomGenerator>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

namespace {

using Setting = SlideshowGenerator::Setting;

// The chat-completions endpoint: the openAiBaseURL setting, else the
// provider's own address. The client refuses plain HTTP beyond loopback.
QString chatBaseURL()
{
    // A setting made only of spaces counts as unset. The address is read while the page is built,
    // not for each request.
    const QString setting = Updater::settings()->value(QStringLiteral("openAiBaseURL")).toString().trimmed();
    return setting.isEmpty() ? QString::fromLatin1(OpenAIService::defaultBaseURL) : setting;
}

} // namespace

// Without a store passed in, the shared one is used. The generator gets no parent, so the widget
// tree does not delete it; the destructor releases it.
SlideshowsView::SlideshowsView(ModelContext& context, QWidget* parent, CredentialStore* store)
    : QWidget(parent),
      m_context(context),
      m_store(store ? *store : CredentialStore::shared()),
      m_generator(new SlideshowGenerator(context))
{
    setObjectName(QStringLiteral("slideshowsView"));
    setAccessibleName(QStringLiteral("Slideshows"));
    setWindowTitle(QString()); // the page sets an empty title
    m_generator->openAIService().setBaseURL(chatBaseURL());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("generatorTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Create and History"));
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);

    m_split = new QSplitter(Qt::Horizontal);
    m_split->setObjectName(QStringLiteral("createSplitter"));
    m_split->setAccessibleName(QStringLiteral("Slides, preview and settings"));
    m_split->setChildrenCollapsible(false);
    m_strip = new SlideStripView(m_split);
    m_strip->setMinimumWidth(120);
    m_preview = new LivePreviewView(m_split);
    m_panel = new GeneratorView(*m_generator, m_split);
    m_panel->setFixedWidth(panelWidth);
    m_split->addWidget(m_strip);
    m_split->addWidget(m_preview);
    m_split->addWidget(m_panel);
    // Only the preview takes up extra width: the strip has stretch 0 and the panel is fixed.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setStretchFactor(2, 0);
    m_split->setSizes({160, 600, panelWidth});
    m_tabs->addTab(m_split, Symbols::icon(QStringLiteral("wand.and.stars")), QStringLiteral("Create"));

    m_history = new GalleryView(context);
    m_tabs->addTab(m_history, Symbols::icon(QStringLiteral("clock")), QStringLiteral("History"));
    m_tabs->setCurrentIndex(0);

    connect(m_generator, &SlideshowGenerator::settingChanged, this,
            [this](SlideshowGenerator::Setting setting) { onSettingChanged(int(setting)); });
    connect(m_generator, &SlideshowGenerator::isGeneratingChanged, this, &SlideshowsView::updateOverlay);
    connect(m_generator->collections(), &LiveQueryBase::changed, this, &SlideshowsView::onCollectionsChanged);
    connect(m_panel, &GeneratorView::generateRequested, m_generator, &SlideshowGenerator::generateSlideshows);
    connect(m_strip, &SlideStripView::rowActivated, this, &SlideshowsView::selectPreviewSlide);
    connect(m_preview, &LivePreviewView::previousRequested, this, &SlideshowsView::showPreviousSlide);
    connect(m_preview, &LivePreviewView::nextRequested, this, &SlideshowsView::showNextSlide);
    connect(m_preview, &LivePreviewView::backgroundClicked, this, &SlideshowsView::endPreviewEditing);
    connect(m_preview, &LivePreviewView::mainTextEdited, this, &SlideshowsView::setPreviewMainText);
    connect(m_preview, &LivePreviewView::subtitleEdited, this, &SlideshowsView::setPreviewSubtitle);
    // Position and scale belong to the template shared by the slides, so they go straight to the
    // generator. Text edits pass through the page, which knows the slide they belong to.
    connect(m_preview, &LivePreviewView::textPositionEdited, m_generator, &SlideshowGenerator::setTemplateTextPos);
    connect(m_preview, &LivePreviewView::textScaleEdited, m_generator, &SlideshowGenerator::setTemplateTextScale);
    connect(m_preview, &LivePreviewView::subtitlePositionEdited, m_generator,
            &SlideshowGenerator::setTemplateSubtitlePos);
    connect(m_preview, &LivePreviewView::subtitleScaleEdited, m_generator,
            &SlideshowGenerator::setTemplateSubtitleScale);
    m_panel->installEventFilter(this);

    // The key, read once; a key typed before it arrives wins.
    m_panel->setKeyKeptInMemoryOnly(m_store.isMemoryOnly());
    connect(&m_store, &CredentialStore::memoryOnlyChanged, m_panel, &GeneratorView::setKeyKeptInMemoryOnly);
    m_store.read(QString::fromLatin1(CredentialStore::apiKeyName), this, [this](const QString& key) {
        if (m_keyTyped)
            return;
        // Setting the key emits settingChanged, which leads to saveApiKey. The flag stops the
        // loaded key from being written back and from counting as typed, and it has to be cleared
        // right after the call so that later typing is saved.
        m_loadingKey = true;
        m_generator->setOpenAiApiKey(key);
        m_loadingKey = false;
    });

    // No setting has changed yet, so the panes need this first fill.
    refresh();
}

// Deleting the tabs takes the splitter and the history with it, as both are tab pages.
SlideshowsView::~SlideshowsView()
{
    // The panes go first: they refer to the generator.
    delete m_tabs;
    m_tabs = nullptr;
    m_generator->deleteWhenIdle();
}

bool SlideshowsView::eventFilter(QObject* watched, QEvent* event)
{
    // Each time the "Create" tab comes into view.
    if (watched == m_panel && event->type() == QEvent::Show) {
        // Assets may have changed while the other tab was open. The mapping is renewed before
        // refresh, which only reads it.
        regeneratePreviewMapping();
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

// Dependent state is corrected before refresh reads it: with a shorter text, an index past the end
// would show the sample slide instead of the last entry. Cases that return early change nothing
// that refresh draws.
void SlideshowsView::onSettingChanged(int value)
{
    switch (Setting(value)) {
    case Setting::textInput:
        clampPreviewIndex();
        break;
    case Setting::selectedStyle:
        updateBoxColorForStyle();
        break;
    case Setting::selectedCollection:
        regeneratePreviewMapping();
        break;
    case Setting::openAiApiKey:
        saveApiKey();
        return;
    case Setting::isAiMode:
        updateOverlay();
        return;
    case Setting::customPrompt:
    case Setting::batchName:
    case Setting::bulkCount:
        return; // nothing on the strip or the preview shows these
    default:
        break;
    }
    refresh();
}

// The selected collection is looked up by pointer in the live results. Clearing it goes through
// the generator, so the preview mapping follows by way of onSettingChanged.
void SlideshowsView::onCollectionsChanged()
{
    // A source collection deleted elsewhere: back to all assets.
    const auto selected = m_generator->selectedCollection();
    if (!selected)
        return;
    const auto& all = m_generator->collections()->results();
    if (std::find(all.begin(), all.end(), selected) == all.end())
        m_generator->setSelectedCollection(nullptr);
}

// Parses again only when the text differs from the last one parsed. The separate m_parsed flag is
// needed because an empty text would equal the initial empty cache. The returned reference points
// into the cache, so its contents change with the next parse.
const std::vector<SlideTextPair>& SlideshowsView::entries() const
{
    const QString& text = m_generator->textInput();
    if (!m_parsed || text != m_parsedText) {
        m_parsedEntries = parseSlides(text);
        m_parsedText = text;
        m_parsed = true;
    }
    return m_parsedEntries;
}

// Falls back to the same sample texts as refresh when the index has no entry.
SlideTextPair SlideshowsView::currentPreviewSlide() const
{
    const std::vector<SlideTextPair>& entries = this->entries();
    if (m_currentPreviewIndex >= 0 && m_currentPreviewIndex < int(entries.size()))
        return entries[std::size_t(m_currentPreviewIndex)];
    return SlideTextPair{QStringLiteral("Main Text"), QStringLiteral("Subtitle Text")};
}

// Keeps an entry's asset while the source still holds it and draws a random one otherwise, so
// pictures do not jump with each keystroke. With three entries, A at 0, B at 1 and a source of A
// and C, entry 0 keeps A while 1 and 2 are drawn from A and C. Assets belong to positions, not
// texts. An empty source gives an empty mapping.
void SlideshowsView::regeneratePreviewMapping()
{
    const std::size_t count = entries().size();
    const std::vector<std::shared_ptr<Asset>> source = m_generator->filteredAssets();
    PreviewAssetMapping next;
    if (!source.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto old = m_previewAssetMapping.find(int(i));
            if (old != m_previewAssetMapping.end()) {
                const QUuid id = old->second->id();
                // Matched by id, and the object from the source list is the one stored.
                const auto kept = std::find_if(source.begin(), source.end(),
                                               [&](const std::shared_ptr<Asset>& a) { return a->id() == id; });
                if (kept != source.end()) {
                    next[int(i)] = *kept;
                    continue;
                }
            }
            // bounded stays below the source size, which the check above keeps over zero. Entries
            // may share an asset.
            next[int(i)] = source[QRandomGenerator::global()->bounded(quint32(source.size()))];
        }
    }
    m_previewAssetMapping = std::move(next);
}

// An index of 4 becomes 2 when three entries remain, and 0 when none do. The mapping is renewed
// even if the index still fits, because added entries need an asset.
void SlideshowsView::clampPreviewIndex()
{
    const int count = int(entries().size());
    if (m_currentPreviewIndex >= count)
        m_currentPreviewIndex = std::max(0, count - 1);
    regeneratePreviewMapping();
}

// Runs when the style changes and overwrites the box colour for classic and boxed; a colour picked
// afterwards stays until the next style change. Modern and neon leave it alone.
void SlideshowsView::updateBoxColorForStyle()
{
    switch (m_generator->selectedStyle()) {
    case TextStyle::classic:
        m_generator->setBoxColor(Qt::black);
        break;
    case TextStyle::boxed:
        m_generator->setBoxColor(Qt::white);
        break;
    case TextStyle::modern:
    case TextStyle::neon:
        break;
    }
}

// Marking the key as typed before it is stored makes a read that finishes later drop its result.
void SlideshowsView::saveApiKey()
{
    if (m_loadingKey)
        return;
    m_keyTyped = true;
    m_store.write(QString::fromLatin1(CredentialStore::apiKeyName), m_generator->openAiApiKey());
}

// Rewrites the JSON text itself rather than the parsed entries, so the editor, strip and preview
// follow from the same change. The empty optional marks the subtitle as not edited;
// setPreviewSubtitle does the reverse.
void SlideshowsView::setPreviewMainText(const QString& text)
{
    m_generator->setTextInput(updateSlideJSON(m_generator->textInput(), m_currentPreviewIndex, text, std::nullopt));
}

void SlideshowsView::setPreviewSubtitle(const QString& text)
{
    m_generator->setTextInput(updateSlideJSON(m_generator->textInput(), m_currentPreviewIndex, std::nullopt, text));
}

// Does not check the range; for an index without an entry, refresh shows the sample texts.
void SlideshowsView::setCurrentPreviewIndex(int index)
{
    if (index == m_currentPreviewIndex)
        return;
    m_currentPreviewIndex = index;
    refresh();
}

void SlideshowsView::selectPreviewSlide(int index)
{
    setCurrentPreviewIndex(index);
}

void SlideshowsView::showPreviousSlide()
{
    setCurrentPreviewIndex(std::max(0, m_currentPreviewIndex - 1));
}

// Stops at the last entry instead of wrapping: with three entries, index 2 stays 2.
void SlideshowsView::showNextSlide()
{
    const int count = int(entries().size());
    setCurrentPreviewIndex(std::min(m_currentPreviewIndex + 1, count - 1));
}

void SlideshowsView::endPreviewEditing()
{
    // Posted, not done inside the click: the block's own handlers finish first.
    postClearFirstResponder();
}

void SlideshowsView::updateOverlay()
{
    // A plain run also spans several turns (one slideshow per turn), but only
    // a wait for the service is announced.
    m_preview->setGenerating(m_generator->isGenerating() && m_generator->isAiMode());
}

void SlideshowsView::refresh()
{
    const std::vector<SlideTextPair> entries = this->entries(); // a copy: the preview may write the text back
    SlideContent look;
    // Copies only the style part. The texts stay empty here because the strip fills in each
    // entry's own.
    static_cast<SlideStyle&>(look) = m_generator->templateStyle();
    const AspectRatio ratio = m_generator->selectedAspectRatio();

    // The entries go first: setCurrentIndex checks the index against the strip's count and scrolls
    // by its row geometry, which both have to match the new list.
    m_strip->setEntries(entries, m_previewAssetMapping, look, ratio);
    m_strip->setCurrentIndex(m_currentPreviewIndex);
    const bool inList = m_currentPreviewIndex >= 0 && m_currentPreviewIndex < int(entries.size());
    const SlideTextPair shown =
        inList ? entries[std::size_t(m_currentPreviewIndex)]
               : SlideTextPair{QStringLiteral("Main Text"), QStringLiteral("Subtitle Text")};
    // An entry without an asset, as when the source is empty, is shown with a null one.
    const auto asset = m_previewAssetMapping.find(m_currentPreviewIndex);
    m_preview->setSlide(shown, asset == m_previewAssetMapping.end() ? nullptr : asset->second, look, ratio);
    m_preview->setPager(m_currentPreviewIndex, int(entries.size()));
}

} // namespace fw
