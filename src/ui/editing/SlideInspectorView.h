#pragma once

#include "core/model/TextStyle.h"
#include "ui/common/ColorBinding.h"

#include <QPointer>
#include <QScrollArea>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace fw {

class GrowingTextField;
class ModelContext;
class Slide;
class SlidePreset;
class SlidePresetsSection;
class Slideshow;
class TextStylePicker;
struct ChangeEvent;

// The slide inspector: the "Edit Slide" header and the "Content", "Visual
// Style" and "Presets" cards. Every control writes straight into the slide
// record (no local copy, no apply step) and follows the record when it
// changes elsewhere (the canvas, a copy, a preset).
//
// Host contract:
// - `context` must outlive the view; `boxColor` is the host's colour (the
//   editor sheet's box colour) and must outlive the view as well.
// - `slide` is never null. `slideshow` is the slideshow holding it, or null:
//   without one the style-copy buttons are absent.
// - On selecting another slide call setSlide() first, then set the colour
//   binding: while the "Box Color" or "Border" row is on screen, every change
//   of the binding is written into the slide shown (as hex text).
// - The view stays the same view across setSlide(): the chosen preset, the
//   save sheet and its typed name are kept.
class SlideInspectorView final : public QScrollArea {
    Q_OBJECT
public:
    // Which colour row the slide's style shows.
    enum class ColorRow { none, boxColor, border };
    static ColorRow colorRowFor(TextStyle style);

    // Fetches the slideshows of one batch; no value (with the reason in
    // *error) when the fetch fails.
    using BatchFetch = std::function<std::optional<std::vector<std::shared_ptr<Slideshow>>>(
        const QUuid& batchId, QString* error)>;

    SlideInspectorView(ModelContext& context, std::shared_ptr<Slide> slide, std::shared_ptr<Slideshow> slideshow,
                       ColorBinding* boxColor, QWidget* parent = nullptr);
    ~SlideInspectorView() override;

    std::shared_ptr<Slide> slide() const { return m_slide; }
    std::shared_ptr<Slideshow> slideshow() const { return m_slideshow; }
    void setSlide(std::shared_ptr<Slide> slide, std::shared_ptr<Slideshow> slideshow);
    ModelContext& context() const { return m_context; }
    ColorBinding* boxColor() const { return m_boxColor; }

    // The slideshow's store predicate of the batch copy: a batchId equal to the given one.
    static bool batchPredicate(const Slideshow& slideshow, const QUuid& batchId);
    // Replaces the batch fetch (by default the store's fetch with batchPredicate).
    void setBatchFetch(BatchFetch fetch);

    // Stores the colour into the slide as hex text.
    void setBoxColorHex(const QColor& color);
    // Copies the slide's eight style fields to every other slide of the slideshow.
    void applyStyleToAllSlides(const Slideshow& slideshow);
    // Copies them to every slide of every slideshow of the batch; a failed
    // fetch prints "Failed to fetch batch slideshows: ..." and changes nothing.
    void applyStyleToWholeBatch(const QUuid& batchId);
    // Writes the preset's style into the slide, then sets the host's colour
    // from it. The colour row writes that colour only when it was on screen
    // before and is still on screen after; a row that appears takes it as its
    // starting value.
    void applyPreset(const SlidePreset& preset);

    ColorRow colorRowOnScreen() const { return m_colorRow; }
    SlidePresetsSection* presetsSection() const { return m_presets; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Colours that follow the palette's light or dark appearance.
    void applyAppearance();
    void onChanged(const ChangeEvent& event);
    void onBoxColorChanged(const QColor& color);
    void showSlideValues();
    // Rebuilds the conditional rows of "Visual Style" when what they depend on changed.
    void updateStyleRows();
    static void copyStyle(const Slide& from, Slide& to);

    ModelContext& m_context;
    std::shared_ptr<Slide> m_slide;
    std::shared_ptr<Slideshow> m_slideshow;
    QPointer<ColorBinding> m_boxColor;
    BatchFetch m_batchFetch;

    QWidget* m_page = nullptr;
    QLabel* m_header = nullptr;
    GrowingTextField* m_mainText = nullptr;
    GrowingTextField* m_subtitle = nullptr;
    TextStylePicker* m_stylePicker = nullptr;
    QVBoxLayout* m_styleLayout = nullptr;
    // The rows of "Visual Style" after the style picker; rebuilt, never hidden.
    std::vector<QWidget*> m_styleRows;
    SlidePresetsSection* m_presets = nullptr;

    ColorRow m_colorRow = ColorRow::none;
    bool m_rowsHaveSlideshow = false;
    bool m_rowsHaveBatch = false;
    bool m_rowsBuilt = false;
    // Set while a preset is applied: the row on screen before it.
    std::optional<ColorRow> m_rowBeforeAction;
};

} // namespace fw
