#pragma once

#include "core/model/TextStyle.h"

#include <QPointF>
#include <QString>

namespace fw {

// How a slide's two text blocks look and sit: the style, the box colour as
// colour text, the normalised centres (fractions of the canvas) and the
// magnifications. The defaults are a new slide's.
struct SlideStyle {
    TextStyle textStyle = TextStyle::classic;
    QString boxColorHex = QStringLiteral("FFFFFF");
    QPointF textPos{0.5, 0.5};
    double textScale = 1.0;
    QPointF subtitlePos{0.5, 0.8};
    double subtitleScale = 1.0;

    bool operator==(const SlideStyle&) const = default;
};

} // namespace fw
