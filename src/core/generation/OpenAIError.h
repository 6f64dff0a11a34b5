#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace fw {

// The chat client's own error. It has no wording of its own: printed, it shows
// its case name, and for apiError the carried text.
struct OpenAIError {
    enum class Case { apiError, invalidURL, invalidResponse, decodingError, invalidAPIKey };
    Case kind;
    // apiError: the reply body, or "Status code: <n>"; invalidURL: which rule
    // refused the endpoint (empty when it is no URL at all); invalidAPIKey:
    // what is wrong with the key, never the key.
    QString text;

    static OpenAIError apiError(const QString& text) { return {Case::apiError, text}; }
    static OpenAIError invalidURL(const QString& rule = {}) { return {Case::invalidURL, rule}; }
    static OpenAIError invalidAPIKey(const QString& reason) { return {Case::invalidAPIKey, reason}; }
    static OpenAIError invalidResponse() { return {Case::invalidResponse, {}}; }
    static OpenAIError decodingError() { return {Case::decodingError, {}}; }

    // "apiError(\"<text>\")" with the text escaped as a quoted literal (one
    // line), "invalidURL" (with its rule quoted the same way when it has one),
    // "invalidResponse", "decodingError", "invalidAPIKey(\"<reason>\")".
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
