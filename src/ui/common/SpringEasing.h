#pragma once

#include <QEasingCurve>

namespace fw::SpringEasing {

// The interface spring (response 0.3 s, damping fraction 0.825) as an easing
// curve over springDurationMs; it overshoots slightly before settling.
inline constexpr int springDurationMs = 500;
QEasingCurve curve();

} // namespace fw::SpringEasing
