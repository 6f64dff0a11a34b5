#include "ui/common/SpringAnimation.h"

#include <QEasingCurve>
#include <cmath>

namespace fw {

namespace {

double springEasing(qreal progress)
{
    if (progress >= 1.0)
        return 1.0;
    return SpringAnimation::springCurve(progress * SpringAnimation::settleMilliseconds() / 1000.0);
}

} // namespace

SpringAnimation::SpringAnimation(QObject* parent) : QVariantAnimation(parent)
{
    setDuration(settleMilliseconds());
    QEasingCurve curve;
    curve.setCustomType(&springEasing);
    setEasingCurve(curve);
}

double SpringAnimation::springCurve(double seconds)
{
    const double omega = 2.0 * M_PI / response;
    const double decay = dampingFraction * omega;
    const double damped = omega * std::sqrt(1.0 - dampingFraction * dampingFraction);
    return 1.0 - std::exp(-decay * seconds) * (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

int SpringAnimation::settleMilliseconds()
{
    const double decay = dampingFraction * 2.0 * M_PI / response;
    return int(std::ceil(std::log(1000.0) / decay * 1000.0));
}

void SpringAnimation::animateTo(double target)
{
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
    emit valueChanged(target);
}

void SpringAnimation::updateCurrentValue(const QVariant& value)
{
    m_current = value.toDouble();
}

} // namespace fw
