#pragma once

#include <QPainterPath>
#include <QRectF>

namespace fw {

// Rounded rectangles with continuous (smooth) corners: the curvature eases in
// from the straight edge instead of jumping to a circle, so each corner
// reaches about 1.53 × the radius along its edges. A rectangle too small for
// that falls back to circular corners, with the radius limited to half its
// shorter side.
namespace ContinuousCorners {

QPainterPath roundedRect(const QRectF& rect, double radius);

} // namespace ContinuousCorners
} // namespace fw
