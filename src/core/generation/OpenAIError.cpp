/*
 * Turns generation errors into text for printing. Text carried by the client's own errors is
 * quoted and escaped, while messages from the layers below follow a prefix naming their source,
 * unescaped. One function picks the right wording for whichever error type the variant holds.
 */
#include "core/generation/OpenAIError.h"

namespace fw {

namespace {

// The carried text as a quoted literal, so a multi-line reply body still
// prints as one line.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Backslashes are doubled so that a literal "\n" in the text stays distinct from an
        // escaped line break.
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0: out += QLatin1String("\\0"); break;
        default:
            if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                || c.category() == QChar::Separator_Paragraph)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace

QString OpenAIError::description() const
{
    switch (kind) {
    case Case::apiError:
        return QStringLiteral("apiError(") + quoted(text) + QLatin1Char(')');
    case Case::invalidURL:
        return text.isEmpty() ? QStringLiteral("invalidURL") : QStringLiteral("invalidURL(") + quoted(text) + QLatin1Char(')');
    case Case::invalidAPIKey:
        return QStringLiteral("invalidAPIKey(") + quoted(text) + QLatin1Char(')');
    case Case::invalidResponse:
        return QStringLiteral("invalidResponse");
    case Case::decodingError:
        return QStringLiteral("decodingError");
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

QString PlatformError::description() const
{
    switch (source) {
    case Source::network:
        return QStringLiteral("Network error: ") + message;
    case Source::jsonReader:
        return QStringLiteral("JSON reading error: ") + message;
    case Source::decoder:
        return QStringLiteral("Reply decoding error: ") + message;
    }
    return message;
}

QString describe(const VariationsError& error)
{
    return std::visit([](const auto& e) { return e.description(); }, error);
}

} // namespace fw
