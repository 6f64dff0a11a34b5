#pragma once

#include "core/model/TextStyle.h"

#include <QColor>
#include <QPointF>
#include <QString>

namespace fw {

class Slide;

// What a slide picture shows besides its background, as plain values: the
// stored slide (SlidePreviewView, export) and the generator's not-yet-made
// slides (LiveSlideThumbnail) both fill one in.
struct SlideContent {
    QString text;
    QString subtitle;
    TextStyle style = TextStyle::classic;
    QPointF textPos{0.5, 0.5};
    double textScale = 1.0;
    QPointF subtitlePos{0.5, 0.8};
    double subtitleScale = 1.0;
    QColor boxColor = Qt::white;

    // The slide's fields at this moment (box colour through colorFromHex).
    static SlideContent fromSlide(const Slide& slide);
};

} // namespace fw
