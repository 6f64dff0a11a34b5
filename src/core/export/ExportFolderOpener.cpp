/*
 * Routes the opening of a folder through one replaceable opener, with the desktop as default.
 */
#include "core/export/ExportFolderOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace fw {

namespace {

class DesktopFolderOpener final : public ExportFolderOpener {
public:
    void openFolder(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

DesktopFolderOpener s_desktopOpener;
// Null selects the desktop opener; an installed one must stay alive until it is replaced.
ExportFolderOpener* s_opener = nullptr;

} // namespace

ExportFolderOpener& ExportFolderOpener::current() { return s_opener ? *s_opener : s_desktopOpener; }

void ExportFolderOpener::setCurrent(ExportFolderOpener* opener) { s_opener = opener; }

void openExportFolder(const QString& path) { ExportFolderOpener::current().openFolder(path); }

} // namespace fw
