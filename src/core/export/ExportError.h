#pragma once

#include <QString>

namespace fw {

// Why an export stopped: a folder that could not be made or a slide file
// that could not be written, with the system's reason.
struct ExportError {
    enum class Kind { folder, file };
    Kind kind = Kind::folder;
    QString path;
    QString reason; // the system's own wording, e.g. "Not a directory"

    // One sentence for people: The folder "sub" could not be created: Not a directory.
    QString localizedDescription() const;
    // The error value written out field by field, path in full.
    QString description() const;
};

} // namespace fw
