#pragma once

#include "core/model/Record.h"

#include <QString>

namespace fw {

class Collection;

// One imported image file.
class Asset final : public Record {
public:
    static constexpr RecordType staticType = RecordType::Asset;

    // Not inserted; the caller inserts (importAsset does both).
    static std::shared_ptr<Asset> create(const QString& filename, const QString& name,
                                         std::shared_ptr<Collection> collection = {});

    QString filename() const { return m_filename; }
    void setFilename(const QString& v) { write(m_filename, v, Property::filename); }
    QString name() const { return m_name; }
    void setName(const QString& v) { write(m_name, v, Property::name); }
    // The one collection the asset belongs to (inverse of Collection::assets()).
    std::shared_ptr<Collection> collection() const { return m_collection; }
    void setCollection(std::shared_ptr<Collection> collection);

    // Documents/Assets/filename, worked out on every read; existence unchecked.
    QString fileURL() const;

    explicit Asset(QUuid id) : Record(staticType, id) {}

private:
    friend class ModelContext;
    friend class RecordStore;
    QString m_filename;
    QString m_name;
    std::shared_ptr<Collection> m_collection;
};

// Copies the picked file into Documents/Assets under a new name and inserts an
// Asset for it. Failures print "Failed to copy asset: ..." and insert nothing.
void importAsset(const QString& pickedFile, ModelContext& context);

} // namespace fw
