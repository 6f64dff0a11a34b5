/*
 * Bends a linear animation clock into a damped spring. Each frame, interpolated() turns the
 * elapsed fraction into seconds, asks progress() for the spring's position and lets the base class
 * blend the end values by it; the position may pass 1. updateCurrentValue() records the result in
 * m_current, where animateTo() starts its next run.
 */
#include "ui/common/SpringAnimation.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

SpringAnimation::SpringAnimation(double response, double dampingFraction, QObject* parent)
    : QVariantAnimation(parent), m_response(std::max(response, 0.01)), m_damping(std::clamp(dampingFraction, 0.01, 1.0))
{
    setEasingCurve(QEasingCurve::Linear);
    // Settled when the envelope e^(-ζωt) is below 0.5 %.
    const double omega = 2.0 * std::numbers::pi / m_response;
    // ln(200) is the decay exponent at 0.5 %. The standard spring gives 5.298 / (0.825 * 20.94),
    // about 0.307 s.
    const double settle = std::log(200.0) / (m_damping * omega);
    setDuration(static_cast<int>(std::ceil(settle * 1000.0)));
}

double SpringAnimation::progress(double seconds, double response, double dampingFraction)
{
    const double omega = 2.0 * std::numbers::pi / std::max(response, 0.01);
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    const double decay = std::exp(-zeta * omega * seconds);
    // Critical damping has its own formula, since omegaD would be 0 below and divide by zero.
    if (zeta >= 1.0)
        return 1.0 - decay * (1.0 + omega * seconds);
    const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - decay * (std::cos(omegaD * seconds) + zeta * omega / omegaD * std::sin(omegaD * seconds));
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to, qreal linear) const
{
    const double seconds = linear * duration() / 1000.0;
    // The last frame lands exactly on the target.
    const double p = linear >= 1.0 ? 1.0 : progress(seconds, m_response, m_damping);
    return QVariantAnimation::interpolated(from, to, p);
}

void SpringAnimation::animateTo(double target)
{
    // Repeating the current target does not restart a running spring, but one stopped short of it
    // starts again.
    if (target == m_target && (state() == Running || m_current == target))
        return;
    m_target = target;
    stop();
    setStartValue(m_current);
    setEndValue(target);
    start();
}

void SpringAnimation::jumpTo(double target)
{
    stop();
    m_target = target;
    m_current = target;
    // No animation runs here, so the signal is sent by hand to tell listeners of the jump.
    emit valueChanged(target);
}

void SpringAnimation::updateCurrentValue(const QVariant& value)
{
    // Only a progress animation is read back as a double.
    if (value.canConvert<double>())
        m_current = value.toDouble();
}


} // namespace fw
