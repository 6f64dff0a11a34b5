/*
 * Passes a record's property changes to its context while attached and undeleted; formats ids.
 */
#include "model/Record.h"

#include "model/ModelContext.h"

namespace fw {

void Record::didChange(const char* property)
{
    if (m_context && !m_deleted)
        m_context->recordDidChange(*this, property);
}

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace fw
