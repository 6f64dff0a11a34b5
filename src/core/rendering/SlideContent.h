#pragma once

#include "core/model/SlideStyle.h"

#include <QColor>
#include <QString>

namespace fw {

class Slide;

// What a slide picture shows besides its background, as plain values: the
// stored slide (SlidePreviewView, export) and the generator's not-yet-made
// slides (LiveSlideThumbnail) both fill one in.
struct SlideContent : SlideStyle {
    QString text;
    QString subtitle;

    // The box colour the painter draws (boxColorHex through colorFromHex).
    QColor boxColor() const;

    // The slide's fields at this moment.
    static SlideContent fromSlide(const Slide& slide);
};

} // namespace fw
