#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace fw {

// The chat client's own error. It has no wording of its own: printed, it shows
// its case name, and for apiError the carried text.
struct OpenAIError {
    enum class Case { apiError, invalidURL, invalidResponse, decodingError };
    Case kind;
    QString text; // apiError only: the reply body, or "Status code: <n>"

    static OpenAIError apiError(const QString& text) { return {Case::apiError, text}; }
    static OpenAIError invalidURL() { return {Case::invalidURL, {}}; }
    static OpenAIError invalidResponse() { return {Case::invalidResponse, {}}; }
    static OpenAIError decodingError() { return {Case::decodingError, {}}; }

    // "apiError(\"<text>\")" with the text escaped as a quoted literal (one
    // line), "invalidURL", "invalidResponse", "decodingError".
    QString description() const;
};

// A failure passed on from the layer below: the network transfer, the JSON
// reader, or the reply decoder.
struct PlatformError {
    enum class Source { network, jsonReader, decoder };
    Source source;
    QString message;

    QString description() const;
};

using VariationsError = std::variant<OpenAIError, PlatformError>;

QString describe(const VariationsError& error);

// The outcome of one generateVariations call: all variations, or one failure.
struct VariationsResult {
    QStringList variations;
    std::optional<VariationsError> error;

    bool ok() const { return !error.has_value(); }
};

} // namespace fw
