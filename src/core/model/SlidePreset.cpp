/*
 * Makes a preset by copying a slide's whole style at once, so later slide edits don't reach it.
 */
#include "core/model/SlidePreset.h"

#include "core/model/Slide.h"

namespace fw {

std::shared_ptr<SlidePreset> SlidePreset::create(const Slide& slide, const QString& name)
{
    auto p = std::make_shared<SlidePreset>(QUuid::createUuid());
    p->m_style = slide.style();
    p->m_name = name;
    p->m_createdAt = QDateTime::currentDateTime();
    return p;
}

} // namespace fw
