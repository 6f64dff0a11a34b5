#include "core/rendering/SlideContent.h"

#include "core/model/ColorHex.h"
#include "core/model/Slide.h"

namespace fw {

SlideContent SlideContent::fromSlide(const Slide& slide)
{
    SlideContent c;
    c.text = slide.text();
    c.subtitle = slide.subtitle();
    c.style = slide.textStyle();
    c.textPos = QPointF(slide.textX(), slide.textY());
    c.textScale = slide.textScale();
    c.subtitlePos = QPointF(slide.subtitleX(), slide.subtitleY());
    c.subtitleScale = slide.subtitleScale();
    c.boxColor = colorFromHex(slide.boxColorHex());
    return c;
}

} // namespace fw
