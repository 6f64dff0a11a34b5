#pragma once

#include <QString>

namespace fw {

// Writes one line (a fixed prefix plus an error's description) to standard
// output and flushes, so failure reports are never lost in a buffer.
void printLine(const QString& line);

} // namespace fw
