/*
 * Builds two sliders over the generator's template text scales and keeps both sides in step. A
 * moved slider writes its scale to the generator, and the generator's settingChanged signal then
 * brings knobs and readouts up to date through sync(), which is also the route for changes made
 * elsewhere. The sliders hold whole numbers, the scale times stepsPerUnit.
 */
#include "ui/generator/TextSizeSliders.h"

#include "ui/generator/PanelRows.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// The label starts empty and sync() fills it. Only the font families are replaced, so the
// caption's size and weight stay.
QLabel* readout(const QString& name, QWidget* parent)
{
    QLabel* label = PanelRows::caption(QString(), name, parent);
    QFont font = label->font();
    font.setFamilies(PanelRows::monospacedBodyFont().families()); // digits keep their width
    label->setFont(font);
    return label;
}

// Turns a scale into a slider position: 1.25 gives 1250, and 4.5 is held at 3.0 and gives 3000. A
// scale that is infinite or not a number also goes to the upper end, since lround has no usable
// result for those.
int sliderValue(double scale)
{
    const double clamped = std::clamp(std::isfinite(scale) ? scale : 3.0, 0.5, 3.0);
    return int(std::lround(clamped * TextSizeSliders::stepsPerUnit));
}

} // namespace

TextSizeSliders::TextSizeSliders(SlideshowGenerator& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("textSizeSliders"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_mainReadout = readout(QStringLiteral("mainTextSizeReadout"), this);
    m_mainSlider = makeSlider(QStringLiteral("mainTextSizeSlider"), QStringLiteral("Main Text Size"));
    m_subtitleReadout = readout(QStringLiteral("subtitleSizeReadout"), this);
    m_subtitleSlider = makeSlider(QStringLiteral("subtitleSizeSlider"), QStringLiteral("Subtitle Size"));

    const struct {
        QString title, symbol;
        QLabel* readout;
        QSlider* slider;
    } groups[] = {
        {QStringLiteral("Main Text Size"), QStringLiteral("textformat.size"), m_mainReadout, m_mainSlider},
        {QStringLiteral("Subtitle Size"), QStringLiteral("textformat.size.smaller"), m_subtitleReadout,
         m_subtitleSlider},
    };
    for (const auto& group : groups) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(8);
        stack->addWidget(PanelRows::labelRow(group.title, group.symbol, group.readout, this));
        stack->addWidget(group.slider);
        layout->addLayout(stack);
    }

    // Connected only after makeSlider() has set the range: raising the minimum to 500 moves a new
    // slider off 0 and emits valueChanged, which would overwrite the stored scale with 0.5. The
    // cast keeps the fraction, so 1250 becomes 1.25 and not 1.
    connect(m_mainSlider, &QSlider::valueChanged, this,
            [this](int value) { m_settings.setTemplateTextScale(double(value) / stepsPerUnit); });
    connect(m_subtitleSlider, &QSlider::valueChanged, this,
            [this](int value) { m_settings.setTemplateSubtitleScale(double(value) / stepsPerUnit); });
    connect(&m_settings, &SlideshowGenerator::settingChanged, this, [this](SlideshowGenerator::Setting setting) {
        if (setting == SlideshowGenerator::Setting::templateTextScale ||
            setting == SlideshowGenerator::Setting::templateSubtitleScale)
            sync();
    });
    sync();
}

QSlider* TextSizeSliders::makeSlider(const QString& name, const QString& accessibleName)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(name);
    slider->setAccessibleName(accessibleName);
    slider->setRange(sliderValue(0.5), sliderValue(3.0));
    slider->setSingleStep(stepsPerUnit / 100); // arrow keys: 1 %
    // Page steps are 100 positions, a tenth of the scale.
    slider->setPageStep(stepsPerUnit / 10);
    slider->setFocusPolicy(Qt::StrongFocus);
    QPalette palette = slider->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 122, 255));
    slider->setPalette(palette);
    return slider;
}

void TextSizeSliders::sync()
{
    // Set from the settings without writing back: a pinched 4.5 stays 4.5.
    const QSignalBlocker blockMain(m_mainSlider);
    const QSignalBlocker blockSubtitle(m_subtitleSlider);
    // The knobs get the clamped position, the readouts below the scale as stored, so the two can
    // differ beyond the range.
    m_mainSlider->setValue(sliderValue(m_settings.templateTextScale()));
    m_subtitleSlider->setValue(sliderValue(m_settings.templateSubtitleScale()));
    m_mainReadout->setText(PanelRows::scaleReadout(m_settings.templateTextScale()));
    m_subtitleReadout->setText(PanelRows::scaleReadout(m_settings.templateSubtitleScale()));
    // Taken from the readouts, so it has to follow their update.
    m_mainSlider->setAccessibleDescription(m_mainReadout->text());
    m_subtitleSlider->setAccessibleDescription(m_subtitleReadout->text());
}

} // namespace fw
