/*
 * Copies a stored slide's style, text and subtitle into plain values, and turns the box colour's
 * hex into a colour.
 */
#include "core/rendering/SlideContent.h"

#include "core/model/ColorHex.h"
#include "core/model/Slide.h"

namespace fw {

QColor SlideContent::boxColor() const { return colorFromHex(boxColorHex); }

SlideContent SlideContent::fromSlide(const Slide& slide)
{
    SlideContent c;
    static_cast<SlideStyle&>(c) = slide.style();
    c.text = slide.text();
    c.subtitle = slide.subtitle();
    return c;
}

} // namespace fw
