#pragma once

#include "core/model/AspectRatio.h"
#include "core/model/Record.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace fw {

class Collection;
class Slide;

// The slides of one generation pass. slides() hands them back in stored
// sequence, which is not the slide order: use sortedSlides() for that.
class Slideshow final : public Record {
public:
    static constexpr RecordType staticType = RecordType::Slideshow;

    static std::shared_ptr<Slideshow> create(std::vector<std::shared_ptr<Slide>> slides,
                                             std::optional<AspectRatio> aspectRatio,
                                             std::optional<QUuid> batchId = std::nullopt,
                                             std::optional<QString> batchName = std::nullopt);

    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { write(m_createdAt, v, Property::createdAt); }
    std::optional<AspectRatio> aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(std::optional<AspectRatio> v) { write(m_aspectRatio, v, Property::aspectRatio); }
    // A slideshow without a ratio counts as 9:16.
    AspectRatio effectiveAspectRatio() const { return m_aspectRatio.value_or(AspectRatio::tiktok); }
    const std::vector<std::shared_ptr<Slide>>& slides() const { return m_slides; }
    // Slides dropped from the list are deleted with it (cascade); new ones are inserted.
    void setSlides(std::vector<std::shared_ptr<Slide>> slides);
    std::shared_ptr<Collection> collection() const { return m_collection; }
    void setCollection(std::shared_ptr<Collection> collection);
    std::optional<QUuid> batchId() const { return m_batchId; }
    void setBatchId(const std::optional<QUuid>& v) { write(m_batchId, v, Property::batchId); }
    std::optional<QString> batchName() const { return m_batchName; }
    void setBatchName(const std::optional<QString>& v) { write(m_batchName, v, Property::batchName); }

    // Slides by ascending order; equal orders keep their stored sequence.
    std::vector<std::shared_ptr<Slide>> sortedSlides() const;
    // Numbers slides left at order 0 by their position in the sorted sequence.
    void normalizeSlideOrder();

    explicit Slideshow(QUuid id) : Record(staticType, id) {}

private:
    friend class ModelContext;
    friend class RecordStore;
    QDateTime m_createdAt;
    std::optional<AspectRatio> m_aspectRatio = AspectRatio::tiktok;
    std::vector<std::shared_ptr<Slide>> m_slides;
    std::shared_ptr<Collection> m_collection;
    std::optional<QUuid> m_batchId;
    std::optional<QString> m_batchName;
};

} // namespace fw
