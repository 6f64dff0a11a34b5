#pragma once

#include "core/model/Record.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace fw {

class Asset;
class Slideshow;

// A named group of assets. Its to-many sides are the inverses of
// Asset::collection and Slideshow::collection, handed back in store order.
class Collection final : public Record {
public:
    static constexpr RecordType staticType = RecordType::Collection;

    static std::shared_ptr<Collection> create(const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& v) { write(m_name, v, Property::name); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { write(m_createdAt, v, Property::createdAt); }

    // Empty while the collection is not inserted.
    std::vector<std::shared_ptr<Asset>> assets() const;
    std::vector<std::shared_ptr<Slideshow>> slideshows() const;
    // Same as setting the member's collection: moves it from any other collection.
    void addAsset(const std::shared_ptr<Asset>& asset);
    void removeAsset(const std::shared_ptr<Asset>& asset);

    explicit Collection(QUuid id) : Record(staticType, id) {}

private:
    friend class RecordStore;
    QString m_name;
    QDateTime m_createdAt;
};

} // namespace fw
