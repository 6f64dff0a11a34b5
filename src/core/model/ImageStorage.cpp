/*
 * Works out where image files live and copies a source file there under a freshly generated name.
 * Both folders hang off documentsFolder(), which looks at the override first and asks Qt second on
 * every call, so a changed override takes effect at once. copyIntoFolder hands back only the new
 * file name, so the caller must remember which folder it passed.
 */
#include "core/model/ImageStorage.h"

#include "core/model/Record.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <filesystem>
#include <system_error>

namespace fw::ImageStorage {

namespace {
// A function-local static is built on first use, so the order in which other statics are built
// doesn't matter.
QString& documentsOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void setDocumentsFolderOverride(const QString& folder) { documentsOverride() = folder; }

QString documentsFolder()
{
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty path when it can't determine the location.
    if (docs.isEmpty())
        docs = QDir::home().filePath(QStringLiteral("Documents"));
    return docs;
}

QString assetsFolder() { return QDir(documentsFolder()).filePath(QStringLiteral("Assets")); }
QString slideshowsFolder() { return QDir(documentsFolder()).filePath(QStringLiteral("Slideshows")); }

QString newFileName(const QString& sourcePath)
{
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts a hidden name, not an extension: "photo.final.JPG" gives "JPG",
    // ".hidden" gives nothing.
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    return uuidText(QUuid::createUuid()) + QLatin1Char('.') + extension;
}

std::optional<QString> copyIntoFolder(const QString& sourcePath, const QString& folder, QString* error)
{
    // Only whether something exists at the path decides; a file there makes the copy fail below.
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder “%1” couldn’t be created.").arg(folder);
        return std::nullopt;
    }
    const QString name = newFileName(sourcePath);
    const QString target = QDir(folder).filePath(name);
    // With an error_code, copy_file reports a failed copy through ec instead of throwing.
    std::error_code ec;
    // copy_file lets the kernel move the bytes (sendfile) and never replaces a file.
    if (!std::filesystem::copy_file(sourcePath.toStdString(), target.toStdString(),
                                    std::filesystem::copy_options::none, ec)) {
        const QString sourceName = QFileInfo(sourcePath).fileName();
        *error = QStringLiteral("“%1” couldn’t be copied to “%2”: %3")
                     .arg(sourceName, QFileInfo(folder).fileName(), QString::fromStdString(ec.message()));
        return std::nullopt;
    }
    return name;
}

} // namespace fw::ImageStorage
