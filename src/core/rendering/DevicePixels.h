#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <cmath>

namespace fw {

// Layers are rendered at the painter's device resolution and put down pixel
// for pixel, so nothing is resampled on the way to the screen or the file.
namespace DevicePixels {

// Device pixels per painter unit (the painter is assumed not to rotate or shear).
inline double scale(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Draws `layer` with its top-left pixel at device pixel `at`, unscaled.
inline void draw(QPainter& painter, QPoint at, const QImage& layer)
{
    painter.save();
    painter.setViewTransformEnabled(false);
    painter.setWorldTransform(QTransform());
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(at, layer);
    painter.restore();
}

} // namespace DevicePixels
} // namespace fw
