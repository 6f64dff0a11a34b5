#pragma once

#include <QVariantAnimation>

namespace fw {

// A value animation that moves like a damped spring of the given response
// (seconds of one undamped period) and damping fraction (1 = no overshoot).
// Its duration is set to how long the spring takes to settle.
class SpringAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    SpringAnimation(double response, double dampingFraction, QObject* parent = nullptr);

    // The spring's progress (0 at rest start, 1 settled) after `seconds`.
    static double progress(double seconds, double response, double dampingFraction);

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;

private:
    double m_response;
    double m_damping;
};

} // namespace fw
