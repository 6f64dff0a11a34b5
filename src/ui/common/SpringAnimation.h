#pragma once

#include <QVariantAnimation>

namespace fw {

// A 0..1 progress driven by a damped spring (the interface's standard one:
// response 0.3 s, damping fraction 0.825). animateTo() starts from wherever
// the value is now, so a reversal mid-way stays smooth. valueChanged() of
// QVariantAnimation carries the double; value() is the current progress.
class SpringAnimation final : public QVariantAnimation {
    Q_OBJECT
public:
    static constexpr double response = 0.3;        // seconds
    static constexpr double dampingFraction = 0.825;

    explicit SpringAnimation(QObject* parent = nullptr);

    // Springs to `target` (usually 0 or 1).
    void animateTo(double target);
    // Jumps there without animating.
    void jumpTo(double target);
    double progress() const { return m_current; }
    double target() const { return m_target; }

    // Step response of the spring at `seconds` after release: 0 at 0, settling at 1.
    static double springCurve(double seconds);
    // How long the spring takes to settle within 0.1 % of its target.
    static int settleMilliseconds();

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    double m_current = 0;
    double m_target = 0;
};

} // namespace fw
