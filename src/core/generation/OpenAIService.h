#pragma once

#include "core/generation/OpenAIError.h"

#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace fw {

// Asks the chat-completions service for variations of a slide text. Runs on
// the main thread's event loop: generateVariations returns at once and the
// callback runs later on the main thread. Keeps nothing between calls; the
// API key goes into the bearer header of that one request and nowhere else.
class OpenAIService final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* defaultBaseURL = "https://api.openai.com";
    static constexpr int defaultTransferTimeoutMs = 300'000;

    using Completion = std::function<void(const VariationsResult&)>;

    explicit OpenAIService(QObject* parent = nullptr);

    // Scheme and host (and optional path prefix) before "/v1/chat/completions".
    // Plain HTTP is refused (invalidURL, naming the rule) unless the host is a
    // loopback address, "localhost" or a name under ".localhost" (sent to 127.0.0.1).
    void setBaseURL(const QString& baseURL) { m_baseURL = baseURL; }
    QString baseURL() const { return m_baseURL; }
    // Time without any transfer after which the request fails.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    int transferTimeout() const { return m_transferTimeoutMs; }

    // One POST asking for `count` variations of exampleJSON. The completion
    // receives one pretty-printed JSON text per object the service returned
    // (however many), or the first failure. Never called synchronously. A key
    // holding a line break or another control character is never sent
    // (invalidAPIKey).
    void generateVariations(const QString& apiKey, const QString& prompt, const QString& exampleJSON, int count,
                            Completion completion);

    // The user message of the request.
    static QString variationsPrompt(int count, const QString& exampleJSON, const QString& prompt);
    // Drops a leading ```json (or ```) and a trailing ```, then trims.
    static QString stripCodeFences(const QString& content);
    // The cleaned content (a JSON array of objects) as one text per object;
    // nesting deeper than kMaxJsonNesting fails like unreadable JSON.
    static VariationsResult splitVariations(const QString& cleaned);

private:
    QNetworkAccessManager* m_network;
    QString m_baseURL = QString::fromLatin1(defaultBaseURL);
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
};

} // namespace fw
