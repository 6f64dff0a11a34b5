/*
 * Makes a template with a random UUID and the current time; it is stored only once it is inserted
 * into a ModelContext.
 */
#include "core/model/ContentTemplate.h"

namespace fw {

std::shared_ptr<ContentTemplate> ContentTemplate::create(const QString& name, const QString& content)
{
    auto t = std::make_shared<ContentTemplate>(QUuid::createUuid());
    t->m_name = name;
    t->m_content = content;
    t->m_createdAt = QDateTime::currentDateTime();
    return t;
}

} // namespace fw
