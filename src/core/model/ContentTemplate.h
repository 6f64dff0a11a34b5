/*
 * Declares a stored record made of a name, a text and a creation time, whose setters report
 * changes through Record::write.
 */
#pragma once

#include "core/model/Record.h"

#include <QDateTime>
#include <QString>

namespace fw {

// A named, saved piece of slide text.
class ContentTemplate final : public Record {
public:
    static constexpr RecordType staticType = RecordType::ContentTemplate;

    static std::shared_ptr<ContentTemplate> create(const QString& name, const QString& content);

    QString name() const { return m_name; }
    void setName(const QString& v) { write(m_name, v, Property::name); }
    QString content() const { return m_content; }
    void setContent(const QString& v) { write(m_content, v, Property::content); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { write(m_createdAt, v, Property::createdAt); }

    // Public because RecordStore's table entry builds each loaded record with make_shared from the
    // id alone and then fills the fields through the setters.
    explicit ContentTemplate(QUuid id) : Record(staticType, id) {}

private:
    friend class RecordStore;
    QString m_name;
    QString m_content;
    QDateTime m_createdAt;
};

} // namespace fw
