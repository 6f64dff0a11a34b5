/*
 * Builds a scrolling form for one slide and keeps form and record in step both ways. Edits in the
 * text fields and style picker go straight to the record's setters, while onChanged() brings
 * record changes back into the matching control. updateStyleRows() derives the colour row and the
 * copy buttons from the current style, slideshow and batch. Colour arrives separately, through the
 * host's binding, and reaches the slide in onBoxColorChanged(), which applyPreset() restrains by
 * recording the row shown beforehand.
 */
#include "ui/editing/SlideInspectorView.h"

#include "core/model/ColorHex.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/ColorBinding.h"
#include "ui/common/ColorOptionPicker.h"
#include "ui/common/Divider.h"
#include "ui/common/Fonts.h"
#include "ui/common/InspectorCard.h"
#include "ui/common/Palette.h"
#include "ui/common/StylePickerRows.h"
#include "ui/common/SymbolLabel.h"
#include "ui/common/TextStylePicker.h"
#include "ui/common/TintedActionLabel.h"
#include "ui/editing/GrowingTextField.h"
#include "ui/editing/SlidePresetsSection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fw {

namespace {

constexpr int columnSpacing = 16;
constexpr int labelSpacing = 8;

QVBoxLayout* column(QWidget* widget, int spacing, Qt::Alignment alignment = {})
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (alignment)
        layout->setAlignment(alignment);
    return layout;
}

// A caption label above its control.
QWidget* labelledStack(const QString& title, const QString& symbol, QWidget* control)
{
    auto* stack = new QWidget;
    auto* layout = column(stack, labelSpacing);
    layout->addWidget(new SymbolLabel(title, symbol, true, stack));
    // The controls are created without a parent; the stack takes ownership here, so they are
    // destroyed with it.
    control->setParent(stack);
    layout->addWidget(control);
    return stack;
}

// A caption label, a flexible space and a fixed-width control on one line.
QWidget* labelRow(const QString& title, const QString& symbol, QWidget* control, int controlWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new SymbolLabel(title, symbol, true, row);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(label);
    layout->addStretch(1);
    control->setParent(row);
    control->setFixedWidth(controlWidth);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// Boxed gives boxColor, classic gives border, modern and neon give none. The switch has no
// default, which lets compilers with enum warnings point at a style added later; until it is
// handled, such a style would end up as none.
SlideInspectorView::ColorRow SlideInspectorView::colorRowFor(TextStyle style)
{
    switch (style) {
    case TextStyle::boxed:
        return ColorRow::boxColor;
    case TextStyle::classic:
        return ColorRow::border;
    case TextStyle::modern:
    case TextStyle::neon:
        break;
    }
    return ColorRow::none;
}

// A slideshow outside any batch matches no id, not even a null one, because the optional must hold
// a value before it is compared.
bool SlideInspectorView::batchPredicate(const Slideshow& slideshow, const QUuid& batchId)
{
    return slideshow.batchId().has_value() && *slideshow.batchId() == batchId;
}

// `slide` must not be null: this is asserted, then relied on without checks. `boxColor` may be
// null, in which case the colour picker is left unbound and presets set no host colour. The
// controls and layouts must exist before the closing applyAppearance() and showSlideValues() touch
// them.
SlideInspectorView::SlideInspectorView(ModelContext& context, std::shared_ptr<Slide> slide,
                                       std::shared_ptr<Slideshow> slideshow, ColorBinding* boxColor,
                                       QWidget* parent)
    : QScrollArea(parent), m_context(context), m_slide(std::move(slide)), m_slideshow(std::move(slideshow)),
      m_boxColor(boxColor)
{
    Q_ASSERT(m_slide);
    setObjectName(QStringLiteral("slideInspector"));
    setAccessibleName(QStringLiteral("Edit Slide"));
    setWidgetResizable(true);
    // Its controls take the focus and scroll into view; the area itself would
    // be a tab stop that shows nothing.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_batchFetch = [this](const QUuid& batchId, QString*) {
        return std::optional(m_context.fetch<Slideshow>(
            [batchId](const Slideshow& slideshow) { return batchPredicate(slideshow, batchId); }));
    };

    auto* page = new QWidget;
    m_page = page;
    page->setObjectName(QStringLiteral("slideInspectorPage"));
    page->setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    auto* layout = column(page, columnSpacing);
    layout->setContentsMargins(16, 16, 16, 16);

    m_header = new QLabel(QStringLiteral("Edit Slide"), page);
    m_header->setObjectName(QStringLiteral("editSlideHeader"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(Fonts::headline(m_header->font()));
    m_header->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_header);

    // Content.
    auto* content = new QWidget;
    auto* contentLayout = column(content, columnSpacing);
    m_mainText = new GrowingTextField(QStringLiteral("Enter text"), 3, 5);
    m_mainText->setObjectName(QStringLiteral("mainTextField"));
    m_mainText->setAccessibleName(QStringLiteral("Main Text"));
    contentLayout->addWidget(labelledStack(QStringLiteral("Main Text"), QStringLiteral("text.quote"), m_mainText));
    contentLayout->addWidget(new Divider(content));
    m_subtitle = new GrowingTextField(QStringLiteral("Enter subtitle"), 2, 3);
    m_subtitle->setObjectName(QStringLiteral("subtitleField"));
    m_subtitle->setAccessibleName(QStringLiteral("Subtitle"));
    contentLayout->addWidget(labelledStack(QStringLiteral("Subtitle"), QStringLiteral("text.bubble"), m_subtitle));
    auto* contentCard = new InspectorCard(QStringLiteral("Content"), content, page);
    contentCard->setObjectName(QStringLiteral("contentCard"));
    layout->addWidget(contentCard);
    // The lambdas read m_slide when they run, so after setSlide() the same connections write to
    // the new slide and need no reconnecting.
    connect(m_mainText, &GrowingTextField::edited, this, [this](const QString& text) { m_slide->setText(text); });
    connect(m_subtitle, &GrowingTextField::edited, this,
            [this](const QString& text) { m_slide->setSubtitle(text); });

    // Visual Style.
    auto* style = new QWidget;
    m_styleLayout = column(style, columnSpacing);
    m_stylePicker = new TextStylePicker(QStringLiteral("Style"));
    m_stylePicker->setObjectName(QStringLiteral("textStylePicker"));
    m_stylePicker->setTitleShown(true);
    m_styleLayout->addWidget(labelledStack(QStringLiteral("Text Style"), QStringLiteral("textformat"), m_stylePicker));
    connect(m_stylePicker, &TextStylePicker::picked, this, [this](TextStyle picked) { m_slide->setTextStyle(picked); });
    auto* styleCard = new InspectorCard(QStringLiteral("Visual Style"), style, page);
    styleCard->setObjectName(QStringLiteral("visualStyleCard"));
    layout->addWidget(styleCard);

    // Presets.
    m_presets = new SlidePresetsSection(*this);
    auto* presetsCard = new InspectorCard(QStringLiteral("Presets"), m_presets, page);
    presetsCard->setObjectName(QStringLiteral("presetsCard"));
    layout->addWidget(presetsCard);
    layout->addStretch(1);

    setWidget(page);

    // One connection to the context serves whichever slide is shown; onChanged() filters by
    // record, so setSlide() has no signals to move.
    connect(&m_context, &ModelContext::changed, this, &SlideInspectorView::onChanged);
    if (m_boxColor)
        connect(m_boxColor, &ColorBinding::changed, this, &SlideInspectorView::onBoxColorChanged);
    applyAppearance();
    showSlideValues();
}

SlideInspectorView::~SlideInspectorView() = default;

void SlideInspectorView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // The application palette arrives here as a change of the inherited palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyAppearance();
}

// The palettes are set on the page and the viewport, not on the view, so these writes do not come
// back through this view's changeEvent(). Each starts from the widget's own palette and replaces
// just the Window role.
void SlideInspectorView::applyAppearance()
{
    for (QWidget* widget : {m_page, viewport()}) {
        QPalette background = widget->palette();
        background.setColor(QPalette::Window, Palette::controlBackground());
        widget->setPalette(background);
    }
    Palette::setTextColor(m_header, Palette::emphasisLabel());
}

void SlideInspectorView::setSlide(std::shared_ptr<Slide> slide, std::shared_ptr<Slideshow> slideshow)
{
    Q_ASSERT(slide);
    m_slide = std::move(slide);
    m_slideshow = std::move(slideshow);
    showSlideValues();
}

// The function must be callable: applyStyleToWholeBatch() calls it without testing for an empty
// one.
void SlideInspectorView::setBatchFetch(BatchFetch fetch)
{
    m_batchFetch = std::move(fetch);
}

void SlideInspectorView::showSlideValues()
{
    m_mainText->setText(m_slide->text());
    m_subtitle->setText(m_slide->subtitle());
    m_stylePicker->setStyle(m_slide->textStyle());
    updateStyleRows();
}

// Records are matched by object identity, so another object with the same id is ignored. For the
// slide, three properties refresh controls; for the slideshow just batchId does, as it decides
// whether the batch button exists.
void SlideInspectorView::onChanged(const ChangeEvent& event)
{
    if (event.kind != ChangeEvent::Kind::Updated)
        return;
    if (event.record.get() == m_slide.get()) {
        switch (event.property) {
        case Property::text:
            m_mainText->setText(m_slide->text());
            break;
        case Property::subtitle:
            m_subtitle->setText(m_slide->subtitle());
            break;
        case Property::textStyle:
            m_stylePicker->setStyle(m_slide->textStyle());
            updateStyleRows();
            break;
        default:
            break;
        }
    } else if (m_slideshow && event.record.get() == m_slideshow.get() && event.property == Property::batchId) {
        updateStyleRows();
    }
}

// Compares three inputs with those of the last build: the colour row, whether there is a
// slideshow, and whether it has a batch. Going from modern to neon leaves all three equal and
// returns early; going from boxed to classic rebuilds. m_rowsBuilt forces the first run through,
// as its inputs can equal the fields' initial values.
void SlideInspectorView::updateStyleRows()
{
    const ColorRow row = colorRowFor(m_slide->textStyle());
    const bool hasSlideshow = m_slideshow != nullptr;
    const bool hasBatch = hasSlideshow && m_slideshow->batchId().has_value();
    if (m_rowsBuilt && row == m_colorRow && hasSlideshow == m_rowsHaveSlideshow &&
        hasBatch == m_rowsHaveBatch)
        return;
    m_rowsBuilt = true;
    m_colorRow = row;
    m_rowsHaveSlideshow = hasSlideshow;
    m_rowsHaveBatch = hasBatch;

    // Rows that no longer apply leave the tree at once; deletion waits, since
    // the change may come from one of their own signals.
    for (QWidget* old : m_styleRows) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_styleRows.clear();
    QWidget* parent = m_styleLayout->parentWidget();
    // Records each widget it adds, dividers included, so the next rebuild can remove them all. A
    // boxed slide whose slideshow is in a batch gets five entries: divider, colour row, divider
    // and two buttons. A modern slide without a slideshow gets none.
    const auto add = [&](QWidget* widget) {
        widget->setParent(parent);
        m_styleLayout->addWidget(widget);
        widget->show();
        m_styleRows.push_back(widget);
    };

    if (row != ColorRow::none) {
        const bool box = row == ColorRow::boxColor;
        const QString title = box ? QStringLiteral("Box Color") : QStringLiteral("Border");
        auto* picker = new ColorOptionPicker(title, box ? StylePickerRows::boxColorOptions()
                                                        : StylePickerRows::borderOptions());
        picker->setObjectName(box ? QStringLiteral("boxColorPicker") : QStringLiteral("borderPicker"));
        if (m_boxColor)
            picker->bind(m_boxColor);
        add(new Divider);
        add(labelRow(title, box ? QStringLiteral("paintpalette") : QStringLiteral("paintbrush"), picker,
                     box ? 120 : 150));
    }
    if (hasSlideshow) {
        add(new Divider);
        auto* all = new TintedActionLabel(QStringLiteral("square.on.square"), QStringLiteral("Apply Style to All Slides"),
                                          SystemColors::systemBlue());
        all->setObjectName(QStringLiteral("applyStyleToAllSlidesButton"));
        // The slideshow is looked up at the click, not captured: setSlide() can swap one slideshow
        // for another without a rebuild, since only its presence is compared.
        connect(all, &QPushButton::clicked, this, [this] {
            if (m_slideshow)
                applyStyleToAllSlides(*m_slideshow);
        });
        add(all);
        if (hasBatch) {
            auto* batch = new TintedActionLabel(QStringLiteral("square.stack.3d.up"),
                                                QStringLiteral("Apply Style to Whole Batch"),
                                                SystemColors::systemPurple());
            batch->setObjectName(QStringLiteral("applyStyleToWholeBatchButton"));
            // The id is read at the click for the same reason: moving from one batch to another
            // leaves hasBatch true and keeps this button.
            connect(batch, &QPushButton::clicked, this, [this] {
                if (m_slideshow && m_slideshow->batchId())
                    applyStyleToWholeBatch(*m_slideshow->batchId());
            });
            add(batch);
        }
    }

    // Rows made now would otherwise join the end of the tab order, after the
    // presets: keep them right after the style segments, as on screen.
    QWidget* previous = nullptr;
    // Ends with the last tab stop inside the style picker; if it has none, the first stop among
    // the rows starts the chain.
    for (QWidget* w : m_stylePicker->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            previous = w;
    for (QWidget* rowWidget : m_styleRows) {
        QList<QWidget*> stops = rowWidget->findChildren<QWidget*>();
        // findChildren() leaves out the widget itself, and the action buttons are stops in their
        // own right.
        stops.prepend(rowWidget);
        for (QWidget* w : stops) {
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

// The host's colour may change while the slide's style uses none; modern and neon drop such a
// change here. The row is worked out from the record's current style, not from the cached
// m_colorRow.
void SlideInspectorView::onBoxColorChanged(const QColor& color)
{
    const ColorRow now = colorRowFor(m_slide->textStyle());
    if (now == ColorRow::none)
        return;
    // During a preset's apply a row that has just come on screen only takes
    // the colour as its starting value.
    if (m_rowBeforeAction && *m_rowBeforeAction != now)
        return;
    setBoxColorHex(color);
}

void SlideInspectorView::setBoxColorHex(const QColor& color)
{
    m_slide->setBoxColorHex(hexFromColor(color));
}

// Style and placement are copied; the text and subtitle strings stay those of the target.
void SlideInspectorView::copyStyle(const Slide& from, Slide& to)
{
    to.setTextStyle(from.textStyle());
    to.setBoxColorHex(from.boxColorHex());
    to.setTextX(from.textX());
    to.setTextY(from.textY());
    to.setTextScale(from.textScale());
    to.setSubtitleX(from.subtitleX());
    to.setSubtitleY(from.subtitleY());
    to.setSubtitleScale(from.subtitleScale());
}

void SlideInspectorView::applyStyleToAllSlides(const Slideshow& slideshow)
{
    // A copy of the list: writes notify observers, which must not disturb the walk.
    const std::vector<std::shared_ptr<Slide>> slides = slideshow.slides();
    for (const auto& other : slides) {
        if (other->id() == m_slide->id())
            continue;
        copyStyle(*m_slide, *other);
    }
}

// Fetches first and writes afterwards, so a failed fetch leaves the slides untouched. An empty
// result is no failure: the loops simply have nothing to do.
void SlideInspectorView::applyStyleToWholeBatch(const QUuid& batchId)
{
    QString error;
    const auto slideshows = m_batchFetch(batchId, &error);
    if (!slideshows) {
        printLine(QStringLiteral("Failed to fetch batch slideshows: ") + error);
        return;
    }
    // Every slide, the edited one too: it receives its own values.
    for (const auto& slideshow : *slideshows) {
        const std::vector<std::shared_ptr<Slide>> slides = slideshow->slides();
        for (const auto& slide : slides)
            copyStyle(*m_slide, *slide);
    }
}

// Records the row first, because the style change can overwrite m_colorRow through
// updateStyleRows(). The slide must then change before the host's colour, as onBoxColorChanged()
// compares the recorded row with the new style. From modern to a boxed preset the two are none and
// boxColor, so the colour signal is dropped; from boxed to boxed they match and the colour is
// stored as hex.
void SlideInspectorView::applyPreset(const SlidePreset& preset)
{
    m_rowBeforeAction = m_colorRow;
    m_slide->apply(preset);
    if (m_boxColor)
        m_boxColor->setValue(colorFromHex(preset.boxColorHex()));
    // Without the reset, later colour choices would still be measured against the old row and
    // dropped whenever it differs.
    m_rowBeforeAction.reset();
}

} // namespace fw
