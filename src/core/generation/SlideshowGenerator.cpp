/*
 * Turns the current text, template and assets into slideshows and inserts them into the model
 * context. generateSlideshows only queues a run; runGeneration then fixes batch id, batch name and
 * box colour and takes its texts from the text input or from the AI service. createInTurns builds
 * one slideshow per event-loop turn, reading the other template settings, slide count, aspect
 * ratio and collection afresh each time. m_runsUnderWay counts queued and active runs, so each run
 * must reach endRun exactly once, or deleteWhenIdle would delete too early or not at all.
 */
#include "core/generation/SlideshowGenerator.h"

#include "core/generation/SlideJSONTools.h"
#include "core/model/ColorHex.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <random>

namespace fw {

namespace {

// "Batch " and the moment as the locale writes a short numeric date and time.
// The C locale's short forms spell the month and keep the seconds, so there
// the name takes the ISO-style date and HH:mm.
QString defaultBatchName(const QDateTime& now)
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("Batch ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("Batch ") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(now.time(), QLocale::ShortFormat);
}

// Whole part of a count setting; nothing for negative or non-numbers.
int truncatedCount(double value)
{
    // Written as a negation so that NaN, which fails each comparison, also gives 0. 0.9 gives 0
    // and 3.7 gives 3.
    if (!(value >= 1))
        return 0;
    // The cap keeps the value within int; converting a larger double would be undefined behaviour.
    return int(std::min(std::trunc(value), 1e9));
}

std::size_t uniformIndex(std::size_t count)
{
    // Both bounds are inclusive. count must be at least 1, since 0 - 1 would wrap to the largest
    // size_t; createSlideshow skips empty asset lists before it picks.
    std::uniform_int_distribution<std::size_t> distribution(0, count - 1);
    return distribution(*QRandomGenerator::global());
}

} // namespace

QString SlideshowGenerator::defaultTextInput()
{
    return QStringLiteral("{\n"
                          "  \"slides\": [\n"
                          "    {\n"
                          "      \"main\": \"Main Text\", \n"
                          "      \"subtitle\": \"Subtext\"\n"
                          "    }\n"
                          "  ]\n"
                          "}");
}

QString SlideshowGenerator::defaultPrompt()
{
    return QStringLiteral("Can you give me another text but with the same styling, emojis, etc just with a "
                          "different text but for the same topic/goal");
}

// The default texts are set as the members are built, so no settingChanged is emitted for them.
SlideshowGenerator::SlideshowGenerator(ModelContext& context, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_assets(context.query<Asset>({}, {}, this)),
      m_collections(context.query<Collection>({}, {}, this)),
      m_randomIndex(&uniformIndex),
      m_textInput(defaultTextInput()),
      m_customPrompt(defaultPrompt())
{
}

SlideshowGenerator::~SlideshowGenerator() = default;

// Common path of the setters. An unchanged value emits nothing, so a view that writes back what it
// was just told starts no loop. The field is stored before the signal, so a slot that reads it
// finds the new value.
template <typename T>
void SlideshowGenerator::assign(T& field, const T& value, Setting setting)
{
    if (field == value)
        return;
    field = value;
    emit settingChanged(setting);
}

void SlideshowGenerator::setBulkCount(double value) { assign(m_bulkCount, value, Setting::bulkCount); }
void SlideshowGenerator::setSelectedStyle(TextStyle value) { assign(m_template.textStyle, value, Setting::selectedStyle); }
void SlideshowGenerator::setSelectedAspectRatio(AspectRatio value)
{
    assign(m_selectedAspectRatio, value, Setting::selectedAspectRatio);
}
void SlideshowGenerator::setTextInput(const QString& value) { assign(m_textInput, value, Setting::textInput); }
// QPointF compares approximately, so a minute shift counts as no change.
void SlideshowGenerator::setTemplateTextPos(QPointF value) { assign(m_template.textPos, value, Setting::templateTextPos); }
void SlideshowGenerator::setTemplateTextScale(double value)
{
    assign(m_template.textScale, value, Setting::templateTextScale);
}
void SlideshowGenerator::setTemplateSubtitlePos(QPointF value)
{
    assign(m_template.subtitlePos, value, Setting::templateSubtitlePos);
}
void SlideshowGenerator::setTemplateSubtitleScale(double value)
{
    assign(m_template.subtitleScale, value, Setting::templateSubtitleScale);
}
void SlideshowGenerator::setBoxColor(const QColor& value) { assign(m_boxColor, value, Setting::boxColor); }

SlideStyle SlideshowGenerator::templateStyle() const
{
    // setBoxColor changes only m_boxColor, so the hex text inside m_template is not current. Code
    // that needs the full style must come through here.
    SlideStyle style = m_template;
    style.boxColorHex = hexFromColor(m_boxColor);
    return style;
}
void SlideshowGenerator::setSelectedCollection(std::shared_ptr<Collection> value)
{
    // Shared pointers compare by object, not by content. Null means no filter, so all assets are
    // used.
    assign(m_selectedCollection, value, Setting::selectedCollection);
}
void SlideshowGenerator::setOpenAiApiKey(const QString& value) { assign(m_openAiApiKey, value, Setting::openAiApiKey); }
void SlideshowGenerator::setCustomPrompt(const QString& value) { assign(m_customPrompt, value, Setting::customPrompt); }
void SlideshowGenerator::setBatchName(const QString& value) { assign(m_batchName, value, Setting::batchName); }
void SlideshowGenerator::setAiMode(bool value) { assign(m_isAiMode, value, Setting::isAiMode); }

void SlideshowGenerator::setRandomIndex(RandomIndex randomIndex)
{
    // An empty function brings back the default, so m_randomIndex can be called without a check.
    m_randomIndex = randomIndex ? std::move(randomIndex) : RandomIndex(&uniformIndex);
}

void SlideshowGenerator::setGenerating(bool value)
{
    if (m_isGenerating == value)
        return;
    m_isGenerating = value;
    emit isGeneratingChanged(value);
}

std::vector<std::shared_ptr<Asset>> SlideshowGenerator::filteredAssets() const
{
    const auto& all = m_assets->results();
    if (!m_selectedCollection)
        return all;
    // By id, so a selected collection deleted elsewhere simply matches nothing.
    const QUuid id = m_selectedCollection->id();
    std::vector<std::shared_ptr<Asset>> result;
    for (const auto& asset : all) {
        // With a collection selected, assets that belong to none are left out.
        const auto collection = asset->collection();
        if (collection && collection->id() == id)
            result.push_back(asset);
    }
    return result;
}

void SlideshowGenerator::generateSlideshows()
{
    // Counted at the request, not when the run starts, so that a deleteWhenIdle call in between
    // does not delete the object while the run is still queued.
    ++m_runsUnderWay;
    QTimer::singleShot(0, this, &SlideshowGenerator::runGeneration);
}

void SlideshowGenerator::deleteWhenIdle()
{
    // Without a parent the object outlives its former owner, and a run under way can finish. If
    // there is one, endRun does the deleting.
    setParent(nullptr);
    m_deleteWhenIdle = true;
    if (m_runsUnderWay == 0)
        deleteLater();
}

void SlideshowGenerator::endRun()
{
    setGenerating(false);
    // The decrement stands first in the condition because it must happen on each call, whether or
    // not deletion was asked for.
    if (--m_runsUnderWay == 0 && m_deleteWhenIdle)
        deleteLater();
}

void SlideshowGenerator::runGeneration()
{
    setGenerating(true);
    // Read once and passed along, so a colour change during the run does not reach its later
    // slideshows.
    const QString hex = templateStyle().boxColorHex;
    const QUuid batchId = QUuid::createUuid();
    const QString batchName = !m_batchName.isEmpty() ? m_batchName : defaultBatchName(QDateTime::currentDateTime());

    if (!m_isAiMode) {
        // The same text repeated: a bulk count of 3.7 gives three copies, whose slideshows can
        // still differ through the random assets. A count of 0 gives an empty list, and the run
        // ends at once.
        const QStringList contents(truncatedCount(m_bulkCount), m_textInput);
        createInTurns(contents, 0, hex, batchId, batchName);
        return;
    }

    // The text input serves as the example to imitate. The callback comes on a later turn, even
    // for a refused key, and the run stays counted until then.
    m_service.generateVariations(m_openAiApiKey, m_customPrompt, m_textInput, truncatedCount(m_bulkCount),
                                 [this, hex, batchId, batchName](const VariationsResult& result) {
                                     if (result.ok()) {
                                         createInTurns(result.variations, 0, hex, batchId, batchName);
                                         return;
                                     }
                                     printLine(QStringLiteral("AI Generation failed: ") + describe(*result.error));
                                     // createInTurns is not reached on this path, so the run has
                                     // to be closed here.
                                     endRun();
                                 });
}

void SlideshowGenerator::createInTurns(const QStringList& contents, qsizetype next, const QString& boxColorHex,
                                       const QUuid& batchId, const QString& batchName)
{
    // Closes the run after the last text, and also when the list was empty from the start.
    if (next >= contents.size()) {
        endRun();
        return;
    }
    createSlideshow(contents[next], boxColorHex, batchId, batchName);
    // The next one on a later turn: the screens redraw, and each new slideshow
    // is saved and shown, while the run goes on.
    QTimer::singleShot(0, this, [this, contents, next, boxColorHex, batchId, batchName] {
        // Each call returns before the next begins, so a long list does not deepen the stack.
        // Copying the list into the closure is cheap, since Qt shares its contents.
        createInTurns(contents, next + 1, boxColorHex, batchId, batchName);
    });
}

void SlideshowGenerator::createSlideshow(const QString& content, const QString& boxColorHex, const QUuid& batchId,
                                         const QString& batchName)
{
    const std::vector<SlideTextPair> pairs = parseSlides(content);
    // A text without usable slides gives no slideshow, but the run goes on with the next text.
    if (pairs.empty())
        return;
    // The shorter side wins: five text pairs with a slide count of 3 give three slides.
    const std::size_t taken = std::min(pairs.size(), std::size_t(truncatedCount(m_slideCount)));

    SlideStyle style = templateStyle();
    style.boxColorHex = boxColorHex; // the colour of the press, not of now
    std::vector<std::shared_ptr<Slide>> slides;
    slides.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        // Each slide picks on its own, so one asset may appear several times in a slideshow.
        const std::vector<std::shared_ptr<Asset>> source = filteredAssets();
        if (source.empty())
            continue;
        // setRandomIndex accepts foreign functions, so the pick is held within the list: with four
        // assets, a 9 becomes 3.
        const std::size_t pick = std::min(m_randomIndex(source.size()), source.size() - 1);
        auto slide = Slide::create(source[pick], pairs[i].main, pairs[i].subtitle, style.textStyle, qint64(i));
        slide->applyStyle(style);
        slides.push_back(std::move(slide));
    }
    // Reached without slides when no asset matches the filter or the slide count is below 1; no
    // empty slideshow is stored.
    if (slides.empty())
        return;
    m_context.insert(Slideshow::create(std::move(slides), m_selectedAspectRatio, batchId, batchName));
}

} // namespace fw
