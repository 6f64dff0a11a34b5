/*
 * Sends one chat-completions request and turns its reply into pretty-printed JSON texts or a
 * single failure. generateVariations judges the address and then the key before it posts anything.
 * Once the reply has finished, readReply checks status and transport, firstContent takes out the
 * message text, stripCodeFences cleans it and splitVariations cuts it into one text per object.
 * The first failure ends the path and travels back as a VariationsResult. The helpers share no
 * state; a request draws only on the base URL, the time-out and the network manager held by the
 * service.
 */
#include "core/generation/OpenAIService.h"

#include "core/generation/JsonErrorText.h"
#include "core/generation/JsonNesting.h"
#include "core/generation/JsonRead.h"
#include "core/generation/TextTrim.h"
#include "core/model/PrintLine.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <variant>

namespace fw {

namespace {

using nlohmann::json;

constexpr const char* kPath = "/v1/chat/completions";
constexpr const char* kModel = "gpt-4o";
constexpr const char* kSystemMessage = "You are a helpful assistant that outputs raw JSON.";

VariationsResult failed(VariationsError error)
{
    VariationsResult result;
    result.error = std::move(error);
    return result;
}

VariationsResult failed(PlatformError::Source source, const QString& message)
{
    return failed(PlatformError{source, message});
}

// Where the request goes: the URL, and the Host header it must carry when
// the URL names another host than the one written.
struct Endpoint {
    QUrl url;
    QByteArray hostHeader;
};

// "localhost" and names under ".localhost" always mean this machine; they
// are sent to 127.0.0.1 itself, so no resolver can take the key elsewhere.
bool isLocalhostName(const QString& host)
{
    // Host names ignore case, so the comparison does too. The dot in the suffix matters:
    // "app.localhost" passes, while "mylocalhost" does not.
    const QString name = host.toLower();
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

// The key may only travel encrypted, or to this machine for local testing.
std::variant<Endpoint, OpenAIError> endpoint(const QString& baseURL)
{
    QString text = baseURL;
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    QUrl url(text + QLatin1String(kPath), QUrl::StrictMode);
    // The host needs its own test, because an empty base URL leaves only the path, which is a
    // valid relative URL.
    if (!url.isValid() || url.host().isEmpty())
        return OpenAIError::invalidURL();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return Endpoint{url, {}};
    if (scheme != QLatin1String("http"))
        return OpenAIError::invalidURL(QStringLiteral("Only https, or http to this machine, may carry the API key; "
                                                      "the scheme is ")
                                       + scheme);
    if (QHostAddress(url.host()).isLoopback())
        return Endpoint{url, {}};
    if (isLocalhostName(url.host())) {
        const QByteArray host = url.host(QUrl::FullyEncoded).toUtf8()
                                + (url.port() >= 0 ? ':' + QByteArray::number(url.port()) : QByteArray());
        url.setHost(QStringLiteral("127.0.0.1"));
        return Endpoint{url, host};
    }
    return OpenAIError::invalidURL(QStringLiteral("Plain http may only go to this machine (localhost, a name under "
                                                  ".localhost or a loopback address), not to ")
                                   + url.host());
}

// A key that holds a line break or another control character would end the
// Authorization header early and let the rest be read as further headers.
std::optional<OpenAIError> keyFault(const QString& apiKey)
{
    // Only noted during the loop and reported after it, so a line break further on in the key
    // still gets its more exact message.
    bool controlCharacter = false;
    // Whole code points are examined, so the two halves of a surrogate pair are not judged
    // separately.
    for (const char32_t c : apiKey.toUcs4()) {
        if (TextTrim::isLineBreak(c))
            return OpenAIError::invalidAPIKey(QStringLiteral("The API key holds a line break."));
        if (QChar::category(c) == QChar::Other_Control)
            controlCharacter = true;
    }
    if (controlCharacter)
        return OpenAIError::invalidAPIKey(QStringLiteral("The API key holds a control character."));
    return std::nullopt;
}

bool isUtf8(const QByteArray& bytes, QString* text)
{
    // Stateless makes a sequence cut off at the end count as an error; a stateful decoder would
    // hold it back and wait for more bytes. The text is written even when the result is false.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Reads {"choices": [{"message": {"content": "..."}}, ...]}: every choice must
// carry a string content, as a strict decoder of that shape would demand.
std::optional<QString> firstContent(const QByteArray& body, VariationsResult* failure)
{
    json reply;
    QString readError;
    if (!readJSON(body, reply, &readError)) {
        *failure = failed(PlatformError::Source::decoder, QStringLiteral("The reply is not valid JSON: ") + readError);
        return std::nullopt;
    }
    // Stores the failure and yields nullopt, so each shape check below can report and leave in one
    // statement.
    auto decodeFail = [failure](const QString& message) {
        *failure = failed(PlatformError::Source::decoder, message);
        return std::nullopt;
    };
    if (!reply.is_object())
        return decodeFail(QStringLiteral("expected an object at the top level"));
    const auto choices = reply.find("choices");
    if (choices == reply.end())
        return decodeFail(QStringLiteral("key \"choices\" not found"));
    if (!choices->is_array())
        return decodeFail(QStringLiteral("choices: expected an array"));
    std::optional<QString> first;
    // The loop does not stop at the first content found: a good choices[0] followed by a
    // choices[1] without "message" still fails the whole reply, and the path in the text names the
    // faulty entry.
    for (std::size_t i = 0; i < choices->size(); ++i) {
        const json& choice = (*choices)[i];
        const QString path = QStringLiteral("choices[%1]").arg(i);
        if (!choice.is_object())
            return decodeFail(path + QStringLiteral(": expected an object"));
        const auto message = choice.find("message");
        if (message == choice.end())
            return decodeFail(path + QStringLiteral(": key \"message\" not found"));
        if (!message->is_object())
            return decodeFail(path + QStringLiteral(".message: expected an object"));
        const auto content = message->find("content");
        if (content == message->end())
            return decodeFail(path + QStringLiteral(".message: key \"content\" not found"));
        if (!content->is_string())
            return decodeFail(path + QStringLiteral(".message.content: expected a string"));
        // Later choices are checked for shape, but their text is not used.
        if (!first)
            first = QString::fromStdString(content->get_ref<const std::string&>());
    }
    // Only an empty "choices" array gets here. Its shape is correct, so it is reported as an
    // invalid response and not as a decoding fault.
    if (!first) {
        *failure = failed(OpenAIError::invalidResponse());
        return std::nullopt;
    }
    return first;
}

// The order of the checks decides which failure the caller hears of when several apply: refused
// status, broken transport, missing status, other network error, then the content. The body is
// read on one path only, since readAll empties the reply.
VariationsResult readReply(QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant statusValue = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A refusal is judged by its status alone: Qt files some (407 among them)
    // under its transport errors, yet the service's body explains it.
    if (statusValue.isValid()) {
        const int status = statusValue.toInt();
        if (status < 200 || status > 299) {
            const QByteArray body = reply.readAll();
            QString text;
            // A body that is not UTF-8 cannot be shown as text, so the status number stands in for
            // it.
            if (isUtf8(body, &text)) {
                printLine(QStringLiteral("OpenAI API Error: ") + text);
                return failed(OpenAIError::apiError(text));
            }
            return failed(OpenAIError::apiError(QStringLiteral("Status code: ") + QString::number(status)));
        }
    }
    // Codes below 200 are transport failures (connection, time-out, TLS, proxy);
    // the others mirror an HTTP status.
    const bool transportFailed = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    // This must come before the body is read. The connection can break after a 200 status has
    // arrived, and the cut-off body would then be reported as bad JSON instead of a network
    // failure.
    if (transportFailed) {
        // Nothing here cancels a request, so a cancelled one has hit the time-out.
        const QString message = error == QNetworkReply::OperationCanceledError
                                    ? QStringLiteral("The request timed out.")
                                    : reply.errorString();
        return failed(PlatformError::Source::network, message);
    }
    if (!statusValue.isValid())
        return failed(OpenAIError::invalidResponse());
    if (error != QNetworkReply::NoError)
        return failed(PlatformError::Source::network, reply.errorString());
    // Holds something meaningful only when firstContent returns nothing.
    VariationsResult failure;
    const std::optional<QString> content = firstContent(reply.readAll(), &failure);
    if (!content)
        return failure;
    // The prompt asks for raw JSON, but the model may still wrap it in a fence, which the JSON
    // reader would reject.
    return OpenAIService::splitVariations(OpenAIService::stripCodeFences(*content));
}

} // namespace

// As a child of the service, the network manager is deleted together with it.
OpenAIService::OpenAIService(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

QString OpenAIService::variationsPrompt(int count, const QString& exampleJSON, const QString& prompt)
{
    const QString n = QString::number(count);
    // The pieces are joined with + and not filled in through arg(), so a "%1" in the example or
    // the user's prompt stays as written.
    return QStringLiteral("You are a creative assistant helping to generate text for slideshows.\n"
                          "The user wants to create ")
           + n
           + QStringLiteral(" variations of a slideshow based on a specific topic or goal.\n\n"
                            "Here is the example JSON structure that MUST be followed exactly for each variation:\n")
           + exampleJSON + QStringLiteral("\n\nThe user's goal/prompt is:\n\"") + prompt
           + QStringLiteral("\"\n\nPlease generate ") + n
           + QStringLiteral(" DIFFERENT variations of the content.\n"
                            "Return ONLY a raw JSON array of objects, where each object follows the structure "
                            "of the example above.\n"
                            "Do not include markdown formatting (like ```json ... ```), just the raw JSON.");
}

QString OpenAIService::stripCodeFences(const QString& content)
{
    QString text = content;
    // The longer marker is tested first because it also begins with the shorter one; otherwise
    // "json" would stay in front of the array. "```json" and a line break, "[{}]", a line break
    // and "```" come out as "[{}]".
    if (text.startsWith(QLatin1String("```json")))
        text.remove(0, 7);
    else if (text.startsWith(QLatin1String("```")))
        text.remove(0, 3);
    if (text.endsWith(QLatin1String("```")))
        text.chop(3);
    return TextTrim::trimmed(text);
}

VariationsResult OpenAIService::splitVariations(const QString& cleaned)
{
    // The ordered type keeps the keys as the service wrote them; the plain json type would sort
    // them by name.
    nlohmann::ordered_json value;
    QString readError;
    if (!readJSON(cleaned.toUtf8(), value, &readError))
        return failed(PlatformError::Source::jsonReader, readError);
    // Like a reader without fragment support: the top level is an array or object.
    if (!value.is_array() && !value.is_object())
        return failed(PlatformError::Source::jsonReader, QStringLiteral("JSON text did not start with array or object"));
    // dump recurses once per nesting level, so the depth is limited before anything is written.
    if (isNestedDeeperThan(value, kMaxJsonNesting))
        return failed(PlatformError::Source::jsonReader, QStringLiteral("Too many nested arrays or objects"));
    if (!value.is_array())
        return failed(OpenAIError::decodingError());
    // One wrong element fails the whole list: [{"a": 1}, 3] gives a decoding error, not one
    // variation. An empty array passes and gives no variations.
    for (const auto& element : value) {
        if (!element.is_object())
            return failed(OpenAIError::decodingError());
    }
    VariationsResult result;
    for (const auto& element : value) {
        // dump throws when a string is not valid UTF-8. Caught here, that becomes an ordinary
        // failure, and the variations gathered so far are dropped.
        try {
            result.variations.push_back(QString::fromStdString(element.dump(2)));
        } catch (const nlohmann::json::exception& e) {
            return failed(PlatformError::Source::jsonReader, jsonErrorText(e));
        }
    }
    return result;
}

void OpenAIService::generateVariations(const QString& apiKey, const QString& prompt, const QString& exampleJSON,
                                       int count, Completion completion)
{
    // The address is judged first, so when both address and key are unusable the caller hears
    // about the address.
    const std::variant<Endpoint, OpenAIError> target = endpoint(m_baseURL);
    std::optional<OpenAIError> refusal = std::holds_alternative<OpenAIError>(target)
                                             ? std::optional(std::get<OpenAIError>(target))
                                             : keyFault(apiKey);
    if (refusal) {
        // Nothing is sent; the caller still hears back on a later turn.
        QTimer::singleShot(0, this, [completion = std::move(completion), error = *refusal] { completion(failed(error)); });
        return;
    }
    const Endpoint& to = std::get<Endpoint>(target);

    // All variations are asked for as one array inside a single message, so "n" stays 1 whatever
    // count is.
    const json body = {
        {"model", kModel},
        {"messages",
         json::array({
             {{"role", "system"}, {"content", kSystemMessage}},
             {{"role", "user"}, {"content", variationsPrompt(count, exampleJSON, prompt).toStdString()}},
         })},
        {"temperature", 0.9},
        {"n", 1},
    };

    QNetworkRequest request(to.url);
    if (!to.hostHeader.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Host"), to.hostHeader);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + apiKey.toUtf8());
    // When it runs out, Qt aborts the reply with OperationCanceledError, which readReply words as
    // a time-out.
    request.setTransferTimeout(m_transferTimeoutMs);
    // A redirect must not carry the key to another host or scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = m_network->post(request, QByteArray::fromStdString(body.dump()));
    // With the service as context object, the handler is disconnected when the service goes, so a
    // late reply cannot reach it.
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        // The reply is still emitting its signal, so it may not be deleted on the spot.
        // deleteLater waits for the event loop and leaves it readable for the next line.
        reply->deleteLater();
        completion(readReply(*reply));
    });
}

} // namespace fw
