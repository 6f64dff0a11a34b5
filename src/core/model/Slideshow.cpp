/*
 * Builds slideshows and keeps their links consistent: the slide list with each slide's m_owner,
 * and the collection with the model context. create fills the members directly, while the setters
 * compare first, swap in the new value and then tell the context, if there is one and the record
 * is not deleted. Sorting works on a copy, so the stored sequence stays as it was.
 */
#include "core/model/Slideshow.h"

#include "core/model/Collection.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"

#include <algorithm>

namespace fw {

std::shared_ptr<Slideshow> Slideshow::create(std::vector<std::shared_ptr<Slide>> slides,
                                             std::optional<AspectRatio> aspectRatio, std::optional<QUuid> batchId,
                                             std::optional<QString> batchName)
{
    auto show = std::make_shared<Slideshow>(QUuid::createUuid());
    show->m_slides = std::move(slides);
    for (auto& s : show->m_slides)
        s->m_owner = show.get();
    show->m_aspectRatio = aspectRatio;
    show->m_createdAt = QDateTime::currentDateTime();
    show->m_batchId = batchId;
    show->m_batchName = std::move(batchName);
    return show;
}

void Slideshow::setSlides(std::vector<std::shared_ptr<Slide>> slides)
{
    // Compares the pointers in sequence, so the same slides in another sequence still count as a
    // change.
    if (m_slides == slides)
        return;
    auto old = std::exchange(m_slides, std::move(slides));
    for (auto& s : m_slides)
        s->m_owner = this;
    ModelContext* ctx = context();
    for (auto& s : old) {
        // Slides present in both lists keep the owner just set above.
        if (std::find(m_slides.begin(), m_slides.end(), s) != m_slides.end())
            continue;
        // Someone else may still hold the dropped slide, and it must not go on pointing at this
        // slideshow.
        s->m_owner = nullptr;
        if (ctx && s->context() == ctx)
            ctx->remove(s); // a slide exists only with its slideshow
    }
    if (ctx && !isDeleted()) {
        for (auto& s : m_slides) {
            ctx->adopt(s);
            ctx->markDirty(*s); // position in the list may have moved
        }
    }
    didChange(Property::slides);
}

void Slideshow::setCollection(std::shared_ptr<Collection> collection)
{
    if (m_collection == collection)
        return;
    // m_collection already has its new value when the context is told, and old keeps the former
    // collection alive during that call.
    auto old = std::exchange(m_collection, std::move(collection));
    if (ModelContext* ctx = context(); ctx && !isDeleted())
        ctx->collectionMembershipChanged(*this, old, m_collection, Property::slideshows);
}

std::vector<std::shared_ptr<Slide>> Slideshow::sortedSlides() const
{
    auto sorted = m_slides;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
    return sorted;
}

void Slideshow::normalizeSlideOrder()
{
    const auto sorted = sortedSlides();
    // Starts at 1 because 0 is the right number for the first slide: orders 0, 0, 0 become 0, 1,
    // 2, while orders that are not 0 stay.
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->order() == 0)
            sorted[i]->setOrder(qint64(i));
}

} // namespace fw
