#pragma once

#include <QString>

namespace fw {

// Shows a finished export's folder in the file browser. The default opens it
// through the desktop; tests install their own so nothing is opened.
class ExportFolderOpener {
public:
    virtual ~ExportFolderOpener() = default;
    virtual void openFolder(const QString& path) = 0;

    // The opener in use; never null.
    static ExportFolderOpener& current();
    // Installs an opener (not owned); null restores the default.
    static void setCurrent(ExportFolderOpener* opener);
};

// openExportFolder: hands the folder to the current opener; its result is not read.
void openExportFolder(const QString& path);

} // namespace fw
