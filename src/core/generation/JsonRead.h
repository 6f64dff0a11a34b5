#pragma once

#include "core/generation/JsonErrorText.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace fw {

// Reads the whole of `utf8` as one JSON document into `out` (a nlohmann json
// type); false with the reader's message in `error` (may be null) otherwise.
// The reader takes a NUL byte for the end of its input, so "[1]\0xyz" would
// read as [1]. No JSON text holds a raw NUL (it is no white space, and inside
// a string it must be escaped), so any input holding one is refused here.
template <typename Json>
bool readJSON(const QByteArray& utf8, Json& out, QString* error)
{
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0) {
        if (error)
            *error = QStringLiteral("parse error at byte %1: invalid character U+0000").arg(nul + 1);
        return false;
    }
    try {
        out = Json::parse(utf8.cbegin(), utf8.cend());
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = jsonErrorText(e);
        return false;
    }
    return true;
}

} // namespace fw
