/*
 * Words an export error in two ways: a sentence showing only the last part of the path, and a
 * field-by-field form.
 */
#include "core/export/ExportError.h"

#include <QFileInfo>

namespace fw {

QString ExportError::localizedDescription() const
{
    const QString name = QFileInfo(path).fileName();
    if (kind == Kind::folder)
        return QStringLiteral("The folder \u201C%1\u201D could not be created: %2.").arg(name, reason);
    return QStringLiteral("The file \u201C%1\u201D could not be written: %2.").arg(name, reason);
}

QString ExportError::description() const
{
    // The strings are substituted in one pass, so a "%1" inside the path stays as it is.
    return QStringLiteral("ExportError(kind: %1, path: \"%2\", reason: \"%3\")")
        .arg(kind == Kind::folder ? QStringLiteral("folder") : QStringLiteral("file"), path, reason);
}

} // namespace fw
