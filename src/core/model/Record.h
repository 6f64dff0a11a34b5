#pragma once

#include <QByteArray>
#include <QUuid>
#include <memory>

namespace fw {

class ModelContext;

enum class RecordType { Asset, Collection, Slideshow, Slide, SlidePreset, ContentTemplate };
inline constexpr int recordTypeCount = 6;

// Every stored property and relationship, named once; change events carry these.
enum class Property : quint8 {
    none,
    name,
    createdAt,
    filename,
    text,
    subtitle,
    textStyle,
    textX,
    textY,
    textScale,
    subtitleX,
    subtitleY,
    subtitleScale,
    order,
    boxColorHex,
    imageFilename,
    asset,
    slides,
    aspectRatio,
    batchId,
    batchName,
    content,
    collection,
    assets,
    slideshows,
};

// The property's name as the store's column calls it ("" for none).
const char* propertyName(Property property);

// Base of the six stored record types. Records are owned by their ModelContext
// and handed out as shared pointers; two references are equal exactly when they
// point at the same object (one object per stored record). A deleted record
// stays a valid object, flagged deleted, for whoever still holds it.
class Record : public std::enable_shared_from_this<Record> {
public:
    virtual ~Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    RecordType recordType() const { return m_type; }
    QUuid id() const { return m_id; }
    // The context it was inserted into; null before insertion and after deletion.
    ModelContext* context() const { return m_context; }
    bool isInserted() const { return m_context != nullptr; }
    bool isDeleted() const { return m_deleted; }
    // The store's own identity of the record; 0 until inserted.
    qint64 persistentId() const { return m_persistentId; }

protected:
    Record(RecordType type, QUuid id) : m_type(type), m_id(id) {}

    // Stores the value and reports one change when it differs.
    template <typename T, typename U>
    void write(T& field, U&& value, Property property)
    {
        if (field == value)
            return;
        field = std::forward<U>(value);
        didChange(property);
    }
    void didChange(Property property);

private:
    friend class ModelContext;
    friend class RecordStore;
    RecordType m_type;
    QUuid m_id;
    ModelContext* m_context = nullptr;
    bool m_deleted = false;
    qint64 m_persistentId = 0;
};

// Upper-case hyphenated text form of a UUID, without braces.
QString uuidText(const QUuid& id);

} // namespace fw
