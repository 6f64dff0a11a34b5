#include "core/model/SlidePreset.h"

#include "core/model/Slide.h"

namespace fw {

std::shared_ptr<SlidePreset> SlidePreset::create(const Slide& slide, const QString& name)
{
    auto p = std::make_shared<SlidePreset>(QUuid::createUuid());
    p->m_textX = slide.textX();
    p->m_textY = slide.textY();
    p->m_subtitleX = slide.subtitleX();
    p->m_subtitleY = slide.subtitleY();
    p->m_textScale = slide.textScale();
    p->m_subtitleScale = slide.subtitleScale();
    p->m_textStyle = slide.textStyle();
    p->m_boxColorHex = slide.boxColorHex();
    p->m_name = name;
    p->m_createdAt = QDateTime::currentDateTime();
    return p;
}

} // namespace fw
