/*
 * Builds a scrolling column of settings cards with a generate button below them, and keeps these
 * widgets in step with the SlideshowGenerator passed in. The constructor builds the sections,
 * connects the signals and then runs each sync method once to show the current settings. After
 * that, an edit goes from a widget to a setter on the settings, while settingChanged and the live
 * queries lead back to the sync methods, which write to the widgets. m_syncing is the flag shared
 * by both directions: handlers whose signals also fire on programmatic writes check it before they
 * touch the settings. The button's look and enabled state are worked out from the settings at each
 * refresh, and its click is passed on as generateRequested.
 */
#include "ui/generator/GeneratorView.h"

#include "core/model/Asset.h"
#include "core/model/Collection.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/Divider.h"
#include "ui/common/Fonts.h"
#include "ui/common/InspectorCard.h"
#include "ui/common/Palette.h"
#include "ui/common/StylePickerRows.h"
#include "ui/common/Symbols.h"
#include "ui/common/ColorOptionPicker.h"
#include "ui/common/TextStylePicker.h"
#include "ui/generator/ContentLibraryView.h"
#include "ui/generator/PanelRows.h"
#include "ui/generator/SlideTextEditorCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace fw {

namespace {

using Setting = SlideshowGenerator::Setting;

// The whole part of the bulk count, as the button and the label show it.
QString wholeCount(double value)
{
    // Truncates before formatting because 'f' with 0 decimals rounds: 7.9 gives "7", not "8". NaN
    // and infinity give "0", so neither "nan" nor "inf" can reach the button or the label.
    return QString::number(std::isfinite(value) ? std::trunc(value) : 0, 'f', 0);
}

// Installs the new layout on owner, so owner must not have a layout yet. The margins are zeroed
// because nested sections would otherwise add the style's default margins at each level.
QVBoxLayout* stack(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// The order matters: the build methods create the widgets that the sync methods use without null
// checks, so every section must exist before the first sync or the first signal.
GeneratorView::GeneratorView(SlideshowGenerator& settings, QWidget* parent) : QScrollArea(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("generatorView"));
    setAccessibleName(QStringLiteral("Generator settings"));
    // Lets the column follow the viewport's width, which it must do since the horizontal scroll
    // bar is turned off below.
    setWidgetResizable(true);
    // Its controls take the focus (and scroll into view); the area itself
    // would be a tab stop with nothing to show.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A permanent bar keeps the viewport width constant when the column grows or shrinks, for
    // example when the AI fields are shown or hidden.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("generatorColumn"));
    Palette::fillBackground(column, Palette::controlBackground());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    // Created ahead of the list because it is kept as a member too: its libraryRequested signal is
    // connected further down.
    m_contentTemplate = new SlideTextEditorCard(settings);
    // The order here is both the order on screen and the index that card() takes: 0 is "AI
    // Generation" and 5 is "Content Template". The braces also run the build methods from top to
    // bottom.
    const std::pair<QString, QWidget*> cards[] = {
        {QStringLiteral("AI Generation"), buildAiSection()},
        {QStringLiteral("Asset Source"), buildAssetSourceSection()},
        {QStringLiteral("Canvas Size"), buildCanvasSizeSection()},
        {QStringLiteral("Parameters"), buildParametersSection()},
        {QStringLiteral("Visual Style"), buildVisualStyleSection()},
        {QStringLiteral("Content Template"), m_contentTemplate},
    };
    for (const auto& [title, content] : cards) {
        auto* card = new InspectorCard(title, content, column);
        card->setObjectName(QStringLiteral("generatorCard"));
        m_cards << card;
        layout->addWidget(card);
    }

    m_generateButton = new QPushButton(column);
    m_generateButton->setObjectName(QStringLiteral("generateButton"));
    m_generateButton->setCursor(Qt::PointingHandCursor);
    m_generateButton->setIconSize(QSize(16, 16));
    QFont semibold = m_generateButton->font();
    semibold.setWeight(QFont::DemiBold);
    m_generateButton->setFont(semibold);
    layout->addSpacing(8);
    layout->addWidget(m_generateButton);
    // Takes up spare height, so in a tall window the cards and the button stay at the top instead
    // of spreading out.
    layout->addStretch(1);
    // Comes after the layout is in place, as QScrollArea requires; the scroll area owns the column
    // from here on.
    setWidget(column);

    connect(m_generateButton, &QPushButton::clicked, this, &GeneratorView::generateRequested);
    connect(m_contentTemplate, &SlideTextEditorCard::libraryRequested, this, &GeneratorView::openLibrary);
    connect(&m_settings, &SlideshowGenerator::settingChanged, this, &GeneratorView::onSettingChanged);
    // A change in the assets can alter the available count and whether generating is possible, and
    // syncGenerateButton refreshes both.
    connect(m_settings.assets(), &LiveQueryBase::changed, this, [this] { syncGenerateButton(); });
    // Added, removed or renamed collections need a rebuilt picker, and the filtered assets are
    // read again in case they changed as well.
    connect(m_settings.collections(), &LiveQueryBase::changed, this, [this] {
        syncSourcePicker();
        syncGenerateButton();
    });

    // Nothing has been signalled yet, so the widgets still hold their defaults; these calls bring
    // in the settings' current values.
    syncAiSection();
    syncSourcePicker();
    syncAspectRatio();
    syncBulkCount();
    syncVisualStyle();
    syncGenerateButton();
}

GeneratorView::~GeneratorView() = default;

// Null until showApiKeyInfo has run for the first time. After that the frame is kept and reused,
// so a non-null result does not mean that it is visible.
QFrame* GeneratorView::apiKeyInfoPopover() const
{
    return m_popover.data();
}

// Null while no library exists. The dialog deletes itself on closing, so callers should fetch it
// anew rather than store the pointer.
ContentLibraryView* GeneratorView::library() const
{
    return m_library.data();
}

// Uses value() rather than an index operator, so an index out of range, such as 6 with the six
// cards built above, returns null instead of asserting.
InspectorCard* GeneratorView::card(int index) const
{
    return m_cards.value(index);
}

// Everything but the toggle goes into m_aiFields, so syncAiSection can show or hide the key,
// prompt and batch name in a single call. The section has no parent yet; the constructor hands it
// to its card.
QWidget* GeneratorView::buildAiSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("aiGenerationSection"));
    auto* layout = stack(section, 12);

    m_aiToggle = new QCheckBox(QStringLiteral("Enable AI Generation"), section);
    m_aiToggle->setObjectName(QStringLiteral("aiGenerationToggle"));
    m_aiToggle->setAccessibleName(QStringLiteral("Enable AI Generation"));
    layout->addWidget(m_aiToggle);

    m_aiFields = new QWidget(section);
    m_aiFields->setObjectName(QStringLiteral("aiFields"));
    auto* fields = stack(m_aiFields, 12);
    fields->addWidget(new Divider(m_aiFields));

    // API key: caption and info button, then the password field.
    auto* keyStack = new QVBoxLayout;
    keyStack->setSpacing(4);
    auto* keyHeader = new QHBoxLayout;
    keyHeader->setSpacing(4);
    keyHeader->addWidget(PanelRows::caption(QStringLiteral("OpenAI API Key"), QStringLiteral("apiKeyCaption"), m_aiFields));
    m_apiKeyInfoButton = new QToolButton(m_aiFields);
    m_apiKeyInfoButton->setObjectName(QStringLiteral("apiKeyInfoButton"));
    m_apiKeyInfoButton->setAccessibleName(QStringLiteral("Why do I need an API Key?"));
    m_apiKeyInfoButton->setToolTip(QStringLiteral("Why do I need an API Key?"));
    m_apiKeyInfoButton->setIcon(Symbols::icon(QStringLiteral("info.circle")));
    m_apiKeyInfoButton->setIconSize(QSize(12, 12));
    m_apiKeyInfoButton->setAutoRaise(true);
    m_apiKeyInfoButton->setFocusPolicy(Qt::StrongFocus);
    keyHeader->addWidget(m_apiKeyInfoButton);
    keyHeader->addStretch(1);
    keyStack->addLayout(keyHeader);
    m_apiKeyField = new QLineEdit(m_aiFields);
    m_apiKeyField->setObjectName(QStringLiteral("apiKeyField"));
    m_apiKeyField->setAccessibleName(QStringLiteral("OpenAI API Key"));
    m_apiKeyField->setPlaceholderText(QStringLiteral("Enter API Key"));
    m_apiKeyField->setEchoMode(QLineEdit::Password); // also keeps it off the clipboard
    // Asks input methods and on-screen keyboards not to show, remember or predict the key, which
    // the echo mode alone does not cover.
    m_apiKeyField->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    keyStack->addWidget(m_apiKeyField);
    m_keyStorageNote = PanelRows::caption(
        QStringLiteral("The system keyring is unavailable: the key is kept only until Framewright quits."),
        QStringLiteral("keyStorageNote"), m_aiFields);
    m_keyStorageNote->setWordWrap(true);
    // Stays hidden until setKeyKeptInMemoryOnly(true) is called.
    m_keyStorageNote->hide();
    keyStack->addWidget(m_keyStorageNote);
    fields->addLayout(keyStack);

    auto* promptStack = new QVBoxLayout;
    promptStack->setSpacing(4);
    promptStack->addWidget(PanelRows::caption(QStringLiteral("Custom Prompt"), QStringLiteral("customPromptCaption"), m_aiFields));
    m_customPrompt = new QPlainTextEdit(m_aiFields);
    m_customPrompt->setObjectName(QStringLiteral("customPromptEditor"));
    m_customPrompt->setAccessibleName(QStringLiteral("Custom Prompt"));
    m_customPrompt->setFont(Fonts::caption(font()));
    m_customPrompt->setFixedHeight(60);
    // Tab moves on to the batch name rather than typing a tab character, so keyboard users are not
    // stuck in the editor.
    m_customPrompt->setTabChangesFocus(true);
    m_customPrompt->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgba(142, 142, 147, 51); "
                                                 "border-radius: 4px; }"));
    promptStack->addWidget(m_customPrompt);
    fields->addLayout(promptStack);

    auto* batchStack = new QVBoxLayout;
    batchStack->setSpacing(4);
    batchStack->addWidget(PanelRows::caption(QStringLiteral("Batch Name"), QStringLiteral("batchNameCaption"), m_aiFields));
    m_batchName = new QLineEdit(m_aiFields);
    m_batchName->setObjectName(QStringLiteral("batchNameField"));
    m_batchName->setAccessibleName(QStringLiteral("Batch Name"));
    m_batchName->setPlaceholderText(QStringLiteral("e.g. Motivation Quotes"));
    batchStack->addWidget(m_batchName);
    fields->addLayout(batchStack);
    layout->addWidget(m_aiFields);

    // toggled also fires for the setChecked call in syncAiSection, hence the check; without it a
    // refresh would write back to the settings it is reading.
    connect(m_aiToggle, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_settings.setAiMode(on);
    });
    connect(m_apiKeyInfoButton, &QToolButton::clicked, this, &GeneratorView::showApiKeyInfo);
    // textEdited fires for user edits only, not for setText, so this handler needs no m_syncing
    // check. Changing it to textChanged would require one.
    connect(m_apiKeyField, &QLineEdit::textEdited, this, [this](const QString& key) { m_settings.setOpenAiApiKey(key); });
    // QPlainTextEdit has no signal for user edits alone: textChanged fires for setPlainText too,
    // so the flag tells the two apart.
    connect(m_customPrompt, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_settings.setCustomPrompt(m_customPrompt->toPlainText());
    });
    connect(m_batchName, &QLineEdit::textEdited, this, [this](const QString& name) { m_settings.setBatchName(name); });
    return section;
}

QWidget* GeneratorView::buildAssetSourceSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("assetSourceSection"));
    auto* layout = stack(section, 12);

    m_sourcePicker = new QComboBox;
    m_sourcePicker->setObjectName(QStringLiteral("sourcePicker"));
    m_sourcePicker->setAccessibleName(QStringLiteral("Source"));
    m_sourcePicker->setFixedWidth(150);
    layout->addWidget(PanelRows::labelRow(QStringLiteral("Source"), QStringLiteral("photo.stack"), m_sourcePicker, section));

    auto* available = new QHBoxLayout;
    available->setSpacing(4);
    available->addWidget(PanelRows::symbol(QStringLiteral("photo"), 12, section, Palette::secondaryLabel()));
    m_availableAssets = PanelRows::caption(QString(), QStringLiteral("availableAssetsLabel"), section);
    available->addWidget(m_availableAssets);
    available->addStretch(1);
    layout->addLayout(available);

    // activated fires only when the user picks an entry, so rebuilding the list does not change
    // the selection in the settings.
    connect(m_sourcePicker, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_sourcePicker->itemData(index).toUuid();
        // Stays null when no id matches. That is how "All Assets" works, as its entry carries a
        // null id, and a collection that has gone from the results since the list was filled ends
        // the same way.
        std::shared_ptr<Collection> chosen;
        for (const auto& collection : m_settings.collections()->results())
            if (collection->id() == id)
                chosen = collection;
        m_settings.setSelectedCollection(chosen);
    });
    return section;
}

QWidget* GeneratorView::buildCanvasSizeSection()
{
    m_aspectRatioPicker = new QComboBox;
    m_aspectRatioPicker->setObjectName(QStringLiteral("aspectRatioPicker"));
    m_aspectRatioPicker->setAccessibleName(QStringLiteral("Aspect Ratio"));
    m_aspectRatioPicker->setFixedWidth(150);
    // Each entry carries its enum value as data, so reading and syncing go by value and do not
    // depend on the position in the list.
    for (AspectRatio ratio : AspectRatios::allCases)
        m_aspectRatioPicker->addItem(AspectRatios::displayName(ratio), int(ratio));
    QWidget* row = PanelRows::labelRow(QStringLiteral("Aspect Ratio"), QStringLiteral("rectangle.portrait.and.arrow.forward"),
                                       m_aspectRatioPicker, nullptr);
    row->setObjectName(QStringLiteral("canvasSizeSection"));
    connect(m_aspectRatioPicker, &QComboBox::activated, this, [this](int index) {
        m_settings.setSelectedAspectRatio(AspectRatio(m_aspectRatioPicker->itemData(index).toInt()));
    });
    return row;
}

QWidget* GeneratorView::buildParametersSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("parametersSection"));
    auto* layout = stack(section, 8);
    m_bulkCountLabel = new QLabel;
    m_bulkCountLabel->setObjectName(QStringLiteral("bulkCountValue"));
    m_bulkCountLabel->setFont(PanelRows::monospacedBodyFont());
    QPalette dim = m_bulkCountLabel->palette();
    QColor valueColour = Palette::emphasisLabel();
    valueColour.setAlphaF(0.7f);
    dim.setColor(QPalette::WindowText, valueColour);
    m_bulkCountLabel->setPalette(dim);
    QWidget* row = PanelRows::labelRow(QStringLiteral("Bulk Count"), QStringLiteral("square.stack.3d.up"),
                                       m_bulkCountLabel, section);
    m_bulkCountLabel->setAccessibleName(QStringLiteral("Bulk Count value"));
    layout->addWidget(row);

    m_bulkCountSlider = new QSlider(Qt::Horizontal, section);
    m_bulkCountSlider->setObjectName(QStringLiteral("bulkCountSlider"));
    m_bulkCountSlider->setAccessibleName(QStringLiteral("Bulk Count"));
    // Must match the limits that syncBulkCount clamps to, 1 and 50.
    m_bulkCountSlider->setRange(1, 50);
    m_bulkCountSlider->setSingleStep(1);
    m_bulkCountSlider->setPageStep(5);
    m_bulkCountSlider->setFocusPolicy(Qt::StrongFocus);
    QPalette tint = m_bulkCountSlider->palette();
    tint.setColor(QPalette::Highlight, QColor(0, 122, 255));
    m_bulkCountSlider->setPalette(tint);
    layout->addWidget(m_bulkCountSlider);
    // Connected after setRange on purpose: a new slider stands at 0, so setting the range moves it
    // to 1 and emits valueChanged, which would overwrite the stored count with 1 if this handler
    // were already attached.
    connect(m_bulkCountSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_syncing)
            m_settings.setBulkCount(value);
    });
    return section;
}

QWidget* GeneratorView::buildVisualStyleSection()
{
    m_visualStyle = new QWidget;
    m_visualStyle->setObjectName(QStringLiteral("visualStyleSection"));
    auto* layout = stack(m_visualStyle, 16);

    m_stylePicker = new TextStylePicker(QStringLiteral("Style"), m_visualStyle);
    m_stylePicker->setObjectName(QStringLiteral("stylePicker"));
    m_stylePicker->setTitleShown(true);
    layout->addWidget(m_stylePicker);

    // Makes one colour row and returns its group and picker for the members below. The divider
    // sits inside the group so that it disappears with the row. Both rows write to the same
    // boxColor setting, so a border colour picked in one is also the box colour in the other.
    const auto colourRow = [this, layout](const QString& title, const QString& symbolName, const QString& name,
                                          std::vector<StylePickerRows::ColorOption> options) {
        auto* group = new QWidget(m_visualStyle);
        group->setObjectName(name + QStringLiteral("Row"));
        auto* groupLayout = stack(group, 16);
        groupLayout->addWidget(new Divider(group));
        auto* picker = new ColorOptionPicker(title, std::move(options));
        picker->setObjectName(name);
        picker->setFixedWidth(150);
        groupLayout->addWidget(PanelRows::labelRow(title, symbolName, picker, group));
        layout->addWidget(group);
        connect(picker, &ColorOptionPicker::picked, this, [this](const QColor& colour) { m_settings.setBoxColor(colour); });
        return std::pair{group, picker};
    };
    std::tie(m_boxColorRow, m_boxColorPicker) = colourRow(QStringLiteral("Box Color"), QStringLiteral("paintpalette"),
                                                          QStringLiteral("boxColorPicker"),
                                                          StylePickerRows::boxColorOptions());
    std::tie(m_borderRow, m_borderPicker) = colourRow(QStringLiteral("Border"), QStringLiteral("paintbrush"),
                                                      QStringLiteral("borderPicker"), StylePickerRows::borderOptions());

    connect(m_stylePicker, &TextStylePicker::picked, this, [this](TextStyle style) { m_settings.setSelectedStyle(style); });
    return m_visualStyle;
}

// At most one colour row is visible: boxed shows the box colour, classic shows the border, and any
// other style shows neither. Both pickers receive the shared colour even while hidden, so a row is
// already right when a style change reveals it.
void GeneratorView::syncVisualStyle()
{
    const TextStyle style = m_settings.selectedStyle();
    m_stylePicker->setStyle(style);
    // Shown at once and hidden without touching the colour.
    m_boxColorRow->setVisible(style == TextStyle::boxed);
    m_borderRow->setVisible(style == TextStyle::classic);
    m_boxColorPicker->setColor(m_settings.boxColor());
    m_borderPicker->setColor(m_settings.boxColor());
}

// Maps each setting to the widgets that depend on it. The button is refreshed along with the AI
// mode, the key, the collection and the count, since its title, look or enabled state can change
// with them. Settings without a case here cause no refresh in this view.
void GeneratorView::onSettingChanged(SlideshowGenerator::Setting setting)
{
    switch (setting) {
    case Setting::isAiMode:
    case Setting::openAiApiKey:
    case Setting::customPrompt:
    case Setting::batchName:
        syncAiSection();
        syncGenerateButton();
        break;
    case Setting::selectedCollection:
        syncSourcePicker();
        syncGenerateButton();
        break;
    case Setting::selectedStyle:
    case Setting::boxColor:
        syncVisualStyle();
        break;
    case Setting::selectedAspectRatio:
        syncAspectRatio();
        break;
    case Setting::bulkCount:
        syncBulkCount();
        syncGenerateButton();
        break;
    // A new setting that this view displays needs its own case above; here it would be ignored
    // without any warning.
    default:
        break;
    }
}

void GeneratorView::syncAiSection()
{
    // Restores the earlier value on leaving, not plain false, so a sync that runs inside another
    // one does not lower the flag too early.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    m_aiToggle->setChecked(m_settings.isAiMode());
    // Hidden, not cleared: the values stay in the settings.
    m_aiFields->setVisible(m_settings.isAiMode());
    // The fields are written only when they differ. While the user types, the settings already
    // hold the same text, and setting it again would move the cursor; in the prompt editor it
    // would also clear the undo history.
    if (m_apiKeyField->text() != m_settings.openAiApiKey())
        m_apiKeyField->setText(m_settings.openAiApiKey());
    if (m_customPrompt->toPlainText() != m_settings.customPrompt())
        m_customPrompt->setPlainText(m_settings.customPrompt());
    if (m_batchName->text() != m_settings.batchName())
        m_batchName->setText(m_settings.batchName());
}

// Rebuilds the whole list, then selects the matching entry. "All Assets" takes index 0, so the
// third collection in the results lands at index 3.
void GeneratorView::syncSourcePicker()
{
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    m_sourcePicker->clear();
    m_sourcePicker->addItem(QStringLiteral("All Assets"), QUuid());
    const auto selected = m_settings.selectedCollection();
    // -1 stands for a selected collection that is not in the results. The picker then shows no
    // entry, rather than claiming that all assets are in use.
    int current = selected ? -1 : 0;
    // Identified by id: two collections of one name are two entries.
    for (const auto& collection : m_settings.collections()->results()) {
        m_sourcePicker->addItem(collection->name(), collection->id());
        if (selected && collection->id() == selected->id())
            current = m_sourcePicker->count() - 1;
    }
    // Needed for -1 as well: adding the first item to an empty combo box makes it current, so "All
    // Assets" would otherwise appear selected.
    m_sourcePicker->setCurrentIndex(current);
}

void GeneratorView::syncAspectRatio()
{
    // findData returns -1 for a ratio that is not in the list, which leaves the picker blank.
    m_aspectRatioPicker->setCurrentIndex(m_aspectRatioPicker->findData(int(m_settings.selectedAspectRatio())));
}

// The label shows the stored count while the slider shows the nearest value it can hold. With a
// count of 120 the label reads "120" and the slider stands at 50; m_syncing keeps that 50 from
// being written back over the 120. A count that is not finite gives "0" and 1.
void GeneratorView::syncBulkCount()
{
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    m_bulkCountLabel->setText(wholeCount(m_settings.bulkCount()));
    m_bulkCountSlider->setValue(int(std::clamp(std::isfinite(m_settings.bulkCount()) ? m_settings.bulkCount() : 1.0, 1.0, 50.0)));
}

// Only exactly one is singular: 0 gives "0 assets available" and 1 gives "1 asset available".
QString GeneratorView::availableAssetsText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" asset") + (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" available");
}

// Needs at least one filtered asset, and in AI mode a key that is not empty as well. The bulk
// count plays no part.
bool GeneratorView::isGenerateEnabled() const
{
    if (m_settings.filteredAssets().empty())
        return false;
    return !(m_settings.isAiMode() && m_settings.openAiApiKey().isEmpty());
}

// Missing assets take precedence over the mode, as in the symbol and the background, so the three
// agree. A missing key does not change the title: AI mode with a count of 5 still reads "Generate
// 5 with AI" while the button is disabled.
QString GeneratorView::generateButtonTitle() const
{
    if (m_settings.filteredAssets().empty())
        return QStringLiteral("Add Assets First");
    const QString count = wholeCount(m_settings.bulkCount());
    if (m_settings.isAiMode())
        return QStringLiteral("Generate ") + count + QStringLiteral(" with AI");
    return QStringLiteral("Generate ") + count + QStringLiteral(" ");
}

QString GeneratorView::generateButtonSymbol() const
{
    if (m_settings.filteredAssets().empty())
        return QStringLiteral("exclamationmark.triangle");
    return m_settings.isAiMode() ? QStringLiteral("sparkles") : QStringLiteral("wand.and.stars");
}

QColor GeneratorView::generateButtonBackground() const
{
    if (m_settings.filteredAssets().empty())
        return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f);
    return m_settings.isAiMode() ? SystemColors::systemPurple() : QColor(0, 122, 255);
}

// The one place that refreshes the button and the asset count, both of which rest on
// filteredAssets. Call it after any change to the assets, collection, mode, key or count.
void GeneratorView::syncGenerateButton()
{
    m_availableAssets->setText(availableAssetsText(m_settings.filteredAssets().size()));
    // An explicit accessible name does not follow the label's text, so it has to be set again each
    // time or screen readers would announce an old count.
    m_availableAssets->setAccessibleName(m_availableAssets->text());
    const QString title = generateButtonTitle();
    m_generateButton->setText(title);
    // Trimmed because the title without AI ends in a space.
    m_generateButton->setAccessibleName(title.trimmed());
    m_generateButton->setIcon(Symbols::icon(generateButtonSymbol()));
    m_generateButton->setEnabled(isGenerateEnabled());
    const QColor fill = generateButtonBackground();
    // HexArgb keeps the alpha, which the translucent grey for missing assets needs; the plain name
    // would make it opaque. The blue fill comes out as "#ff007aff". The focus colour is read at
    // this moment, so it changes only with the next refresh.
    m_generateButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                       "padding: 12px 0; } QPushButton:focus { border: 2px solid %2; }")
            .arg(fill.name(QColor::HexArgb), Palette::label().name()));
}

void GeneratorView::setKeyKeptInMemoryOnly(bool memoryOnly)
{
    // The note lies inside m_aiFields, so even when switched on it appears only while AI mode is
    // on.
    m_keyStorageNote->setVisible(memoryOnly);
}

// Built on first use and reused afterwards. As a popup window it closes on a click outside, which
// merely hides it, since it is not set to delete itself on closing.
void GeneratorView::showApiKeyInfo()
{
    if (!m_popover) {
        auto* popover = new QFrame(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("apiKeyInfoPopover"));
        popover->setAccessibleName(QStringLiteral("Why do I need an API Key?"));
        popover->setFrameShape(QFrame::StyledPanel);
        popover->setFixedWidth(250);
        auto* layout = new QVBoxLayout(popover);
        layout->setSpacing(8);
        auto* heading = new QLabel(QStringLiteral("Why do I need an API Key?"), popover);
        heading->setFont(Fonts::headline(font()));
        layout->addWidget(heading);
        auto* why = new QLabel(QStringLiteral("AI generation sends your slide text to OpenAI with your own OpenAI API "
                                              "key, so requests are billed to your account."),
                               popover);
        why->setFont(Fonts::caption(font()));
        why->setWordWrap(true);
        layout->addWidget(why);
        QLabel* where = PanelRows::caption(
            QStringLiteral("You can generate one at <a href=\"https://platform.openai.com/api-keys\">"
                           "platform.openai.com/api-keys</a>"),
            QStringLiteral("apiKeyInfoLink"), popover);
        where->setTextFormat(Qt::RichText);
        where->setOpenExternalLinks(true);
        where->setTextInteractionFlags(Qt::TextBrowserInteraction);
        where->setWordWrap(true);
        layout->addWidget(where);
        m_popover = popover;
    }
    // Sized and placed before each show, because the button may have moved through scrolling or
    // window moves. A popup is positioned in screen coordinates, hence mapToGlobal; its top left
    // corner goes to the button's bottom left.
    m_popover->adjustSize();
    m_popover->move(m_apiKeyInfoButton->mapToGlobal(QPoint(0, m_apiKeyInfoButton->height())));
    m_popover->show();
}

void GeneratorView::openLibrary()
{
    // A second request while the library is open does nothing, so there is at most one dialog at a
    // time.
    if (m_library)
        return;
    // The library reaches the slide text through these two callbacks, so it reads the text as it
    // is at the moment of the call, not as it was on opening. They capture this view, which is
    // also the dialog's parent and so outlives it.
    auto* library = new ContentLibraryView(
        m_settings.context(), [this] { return m_settings.textInput(); },
        [this](const QString& text) { m_settings.setTextInput(text); }, this);
    library->setAttribute(Qt::WA_DeleteOnClose);
    m_library = library;
    // open() returns at once and leaves the dialog window-modal, so nothing after this line may
    // assume that the user has finished.
    library->open();
}

} // namespace fw
