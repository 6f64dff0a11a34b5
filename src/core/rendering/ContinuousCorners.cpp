#include "core/rendering/ContinuousCorners.h"

#include <algorithm>

namespace fw::ContinuousCorners {
namespace {

// Control points of one corner, as multiples of the radius, measured from the
// corner: along the first edge, then across to the second (three cubics).
constexpr double a = 1.52866483;
constexpr double b = 1.08849323;
constexpr double c = 0.86840701;
constexpr double d = 0.63149379;
constexpr double e = 0.07491139;
constexpr double f = 0.37282383;
constexpr double g = 0.16905956;

// Adds one corner. `corner` is the rectangle's corner point; `u` points along
// the edge arriving at it (towards the corner), `v` along the edge leaving it.
void addCorner(QPainterPath& path, QPointF corner, QPointF u, QPointF v, double r)
{
    auto at = [&](double along, double across) { return corner - u * (along * r) + v * (across * r); };
    path.cubicTo(at(b, 0), at(c, 0), at(d, e));
    path.cubicTo(at(f, g), at(g, f), at(e, d));
    path.cubicTo(at(0, c), at(0, b), at(0, a));
}

} // namespace

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    const double half = std::min(r.width(), r.height()) / 2.0;
    if (radius <= 0 || half <= 0) {
        path.addRect(r);
        return path;
    }
    if (radius * a > half) {
        const double circular = std::min(radius, half);
        path.addRoundedRect(r, circular, circular);
        return path;
    }
    const QPointF right(1, 0), down(0, 1);
    path.moveTo(r.left() + a * radius, r.top());
    path.lineTo(r.right() - a * radius, r.top());
    addCorner(path, r.topRight(), right, down, radius);
    path.lineTo(r.right(), r.bottom() - a * radius);
    addCorner(path, r.bottomRight(), down, -right, radius);
    path.lineTo(r.left() + a * radius, r.bottom());
    addCorner(path, r.bottomLeft(), -right, -down, radius);
    path.lineTo(r.left(), r.top() + a * radius);
    addCorner(path, r.topLeft(), -down, right, radius);
    path.closeSubpath();
    return path;
}

} // namespace fw::ContinuousCorners
