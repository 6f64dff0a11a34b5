#pragma once

#include <QVariantAnimation>

namespace fw {

// A value animation that moves like a damped spring of the given response
// (seconds of one undamped period) and damping fraction (1 = no overshoot).
// Its duration is set to how long the spring takes to settle.
//
// For a 0..1 progress (lifts, selection outlines) use animateTo()/jumpTo():
// animateTo() starts from wherever the value is now, so a reversal mid-way
// stays smooth; valueChanged() carries the double and current() reads it.
class SpringAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    // The interface's standard spring.
    static constexpr double standardResponse = 0.3; // seconds
    static constexpr double standardDamping = 0.825;

    explicit SpringAnimation(QObject* parent = nullptr)
        : SpringAnimation(standardResponse, standardDamping, parent)
    {
    }
    SpringAnimation(double response, double dampingFraction, QObject* parent = nullptr);

    // The spring's progress (0 at rest start, 1 settled) after `seconds`.
    static double progress(double seconds, double response, double dampingFraction);

    // Springs the progress to `target` (usually 0 or 1).
    void animateTo(double target);
    // Jumps there without animating.
    void jumpTo(double target);
    double current() const { return m_current; }
    double target() const { return m_target; }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;
    void updateCurrentValue(const QVariant& value) override;

private:
    double m_response;
    double m_damping;
    double m_current = 0;
    double m_target = 0;
};

} // namespace fw
