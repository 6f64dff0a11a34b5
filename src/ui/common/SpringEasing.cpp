#include "ui/common/SpringEasing.h"

#include <cmath>
#include <numbers>

namespace fw::SpringEasing {

namespace {

// Displacement of a damped spring released at 0 towards 1, at progress p of
// the animation's duration.
qreal spring(qreal p)
{
    constexpr double response = 0.3;
    constexpr double damping = 0.825;
    constexpr double omega = 2 * std::numbers::pi / response;
    const double damped = omega * std::sqrt(1 - damping * damping);
    const double t = p * springDurationMs / 1000.0;
    if (p >= 1)
        return 1;
    const double decay = std::exp(-damping * omega * t);
    return 1 - decay * (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

} // namespace

QEasingCurve curve()
{
    QEasingCurve easing;
    easing.setCustomType(&spring);
    return easing;
}

} // namespace fw::SpringEasing
