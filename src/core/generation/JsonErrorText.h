#pragma once

#include <QString>
#include <exception>

namespace fw {

// The reader's message without nlohmann's "[json.exception.kind.nnn] " prefix.
inline QString jsonErrorText(const std::exception& e)
{
    QString text = QString::fromUtf8(e.what());
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1String("] "));
        if (close > 0)
            text = text.mid(close + 2);
    }
    return text;
}

} // namespace fw
