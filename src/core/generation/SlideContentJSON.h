#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace fw {

// One slide's texts in the slide-content document.
struct SlideData {
    QString main;
    std::optional<QString> subtitle; // absent and null both read as none
};

// What the parser hands back for one slide: the subtitle is empty when absent.
struct SlideTextPair {
    QString main;
    QString subtitle;
    bool operator==(const SlideTextPair&) const = default;
};

// The slide-content document {"slides": [{"main": ..., "subtitle": ...}]}.
// Reading is strict RFC 8259; a wrong value type for "slides", "main" or
// "subtitle" fails the whole document; other keys are ignored and not kept.
struct SlideContentJSON {
    std::vector<SlideData> slides;

    // Decodes UTF-8 JSON text. On failure: nullopt, and a readable reason in *error.
    static std::optional<SlideContentJSON> decode(const QByteArray& utf8, QString* error);
    // Indented JSON ("main" then "subtitle", the latter only when present), "/" unescaped.
    // nullopt with the reason in *error when the writer fails.
    std::optional<QString> encode(QString* error) const;
};

} // namespace fw
