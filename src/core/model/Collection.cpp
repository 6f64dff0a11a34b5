/*
 * Creates collections and finds their members by searching the context. A collection keeps no
 * member list: membership is the pointer held by each asset or slideshow, so adding and removing
 * only change the asset.
 */
#include "core/model/Collection.h"

#include "core/model/ModelContext.h"

namespace fw {

std::shared_ptr<Collection> Collection::create(const QString& name)
{
    auto c = std::make_shared<Collection>(QUuid::createUuid());
    c->m_name = name;
    c->m_createdAt = QDateTime::currentDateTime();
    return c;
}

std::vector<std::shared_ptr<Asset>> Collection::assets() const
{
    if (!context())
        return {};
    return context()->fetch<Asset>([this](const Asset& a) { return a.collection().get() == this; });
}

std::vector<std::shared_ptr<Slideshow>> Collection::slideshows() const
{
    if (!context())
        return {};
    return context()->fetch<Slideshow>([this](const Slideshow& s) { return s.collection().get() == this; });
}

void Collection::addAsset(const std::shared_ptr<Asset>& asset)
{
    if (asset)
        asset->setCollection(std::static_pointer_cast<Collection>(shared_from_this()));
}

void Collection::removeAsset(const std::shared_ptr<Asset>& asset)
{
    // An asset that now belongs to another collection is left there.
    if (asset && asset->collection().get() == this)
        asset->setCollection(nullptr);
}

} // namespace fw
