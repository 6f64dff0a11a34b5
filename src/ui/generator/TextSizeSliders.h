#pragma once

#include "core/generation/SlideshowGenerator.h"

#include <QWidget>

class QLabel;
class QSlider;

namespace fw {

// "Main Text Size" and "Subtitle Size": sliders from 0.5 to 3.0 over the
// generator's template scales, with their percentage readouts. A scale
// pinched beyond the range keeps its value; the knob then rests at the end.
class TextSizeSliders final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepsPerUnit = 1000; // the sliders are continuous to 0.001

    explicit TextSizeSliders(SlideshowGenerator& settings, QWidget* parent = nullptr);

    QSlider* mainTextSlider() const { return m_mainSlider; }
    QSlider* subtitleSlider() const { return m_subtitleSlider; }
    QLabel* mainTextReadout() const { return m_mainReadout; }
    QLabel* subtitleReadout() const { return m_subtitleReadout; }

private:
    QSlider* makeSlider(const QString& name, const QString& accessibleName);
    void sync();

    SlideshowGenerator& m_settings;
    QSlider* m_mainSlider = nullptr;
    QSlider* m_subtitleSlider = nullptr;
    QLabel* m_mainReadout = nullptr;
    QLabel* m_subtitleReadout = nullptr;
};

} // namespace fw
