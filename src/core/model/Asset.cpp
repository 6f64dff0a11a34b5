/*
 * Creates assets, moves them between collections and imports picked files. An import copies the
 * file first and inserts a record only if that worked.
 */
#include "core/model/Asset.h"

#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"

#include <QDir>
#include <QFileInfo>

namespace fw {

std::shared_ptr<Asset> Asset::create(const QString& filename, const QString& name,
                                     std::shared_ptr<Collection> collection)
{
    auto asset = std::make_shared<Asset>(QUuid::createUuid());
    asset->m_filename = filename;
    asset->m_name = name;
    asset->m_collection = std::move(collection);
    return asset;
}

void Asset::setCollection(std::shared_ptr<Collection> collection)
{
    if (m_collection == collection)
        return;
    // The member already holds the new collection when the context is told, and old keeps the
    // previous one alive for that call. Without a context, or once deleted, the asset changes
    // without notice.
    auto old = std::exchange(m_collection, std::move(collection));
    if (ModelContext* ctx = context(); ctx && !isDeleted())
        ctx->collectionMembershipChanged(*this, old, m_collection, Property::assets);
}

QString Asset::fileURL() const { return QDir(ImageStorage::assetsFolder()).filePath(m_filename); }

void importAsset(const QString& pickedFile, ModelContext& context)
{
    QString error;
    const auto filename = ImageStorage::copyIntoFolder(pickedFile, ImageStorage::assetsFolder(), &error);
    if (!filename) {
        printLine(QStringLiteral("Failed to copy asset: ") + error);
        return;
    }
    // The record points at the copy's filename but shows the picked file's own name.
    context.insert(Asset::create(*filename, QFileInfo(pickedFile).fileName()));
}

} // namespace fw
