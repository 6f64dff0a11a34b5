/*
 * Turns generation errors into text, with describe() as the single entry that forwards to
 * whichever error type the variant holds. Each type in the variant therefore needs its own
 * description().
 */
#include "generation/OpenAIError.h"

namespace fw {

QString OpenAIError::description() const
{
    switch (kind) {
    case Case::apiError:
        return QStringLiteral("apiError(\"") + text + QStringLiteral("\")");
    case Case::invalidURL:
        return QStringLiteral("invalidURL");
    case Case::invalidResponse:
        return QStringLiteral("invalidResponse");
    case Case::decodingError:
        return QStringLiteral("decodingError");
    }
    // Reached only when kind matches no case; the result is then an empty string.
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
    // A source without a case gives the bare message, with no prefix.
    return message;
}

QString describe(const VariationsError& error)
{
    return std::visit([](const auto& e) { return e.description(); }, error);
}

} // namespace fw
