#pragma once

#include <QString>
#include <optional>

namespace fw {

// The two image folders beside the store, inside the user's Documents folder.
// Files are named by a fresh upper-case UUID, ".", and the source's extension
// (case kept; the dot is written even when there is none). Nothing is ever
// deleted or overwritten here.
namespace ImageStorage {

QString documentsFolder();
QString assetsFolder();     // Documents/Assets
QString slideshowsFolder(); // Documents/Slideshows

// Tests point the Documents folder elsewhere; empty restores the default.
void setDocumentsFolderOverride(const QString& folder);

// "<UUID>.<ext>" for the given source path.
QString newFileName(const QString& sourcePath);

// Copies source into folder (made with parents when nothing exists at its
// path) under a new name. Returns the new file name, or nullopt with a
// readable reason in *error.
std::optional<QString> copyIntoFolder(const QString& sourcePath, const QString& folder, QString* error);

} // namespace ImageStorage
} // namespace fw
