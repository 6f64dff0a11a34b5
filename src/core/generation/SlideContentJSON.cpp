/*
 * Converts slide documents between JSON text and SlideContentJSON. decode parses the text, checks
 * the outer object and array and hands each entry to readSlide; the first fault ends it, so a
 * caller gets all slides or none. Faults go through fail and carry a path such as
 * "slides[2].main". encode goes the other way and writes only the keys this type knows.
 */
#include "core/generation/SlideContentJSON.h"

#include "core/generation/JsonErrorText.h"
#include "core/generation/JsonRead.h"

#include <nlohmann/json.hpp>

namespace fw {

namespace {

using nlohmann::json;

QString typeName(const json& value)
{
    return QString::fromUtf8(value.type_name());
}

// Returns false so that a check can report and leave in one statement. A null error is allowed and
// simply drops the reason.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool readSlide(const json& element, std::size_t index, SlideData& out, QString* error)
{
    const QString path = QStringLiteral("slides[%1]").arg(index);
    if (!element.is_object())
        return fail(error, path + QStringLiteral(": expected an object, found ") + typeName(element));
    const auto main = element.find("main");
    if (main == element.end())
        return fail(error, path + QStringLiteral(": key \"main\" not found"));
    if (!main->is_string())
        return fail(error, path + QStringLiteral(".main: expected a string, found ") + typeName(*main));
    out.main = QString::fromStdString(main->get_ref<const std::string&>());
    const auto subtitle = element.find("subtitle");
    if (subtitle == element.end() || subtitle->is_null()) {
        out.subtitle.reset();
    } else if (subtitle->is_string()) {
        out.subtitle = QString::fromStdString(subtitle->get_ref<const std::string&>());
    } else {
        return fail(error, path + QStringLiteral(".subtitle: expected a string, found ") + typeName(*subtitle));
    }
    return true;
}

} // namespace

std::optional<SlideContentJSON> SlideContentJSON::decode(const QByteArray& utf8, QString* error)
{
    json document;
    if (!readJSON(utf8, document, error))
        return std::nullopt;
    if (!document.is_object()) {
        fail(error, QStringLiteral("expected an object at the top level, found ") + typeName(document));
        return std::nullopt;
    }
    const auto slides = document.find("slides");
    if (slides == document.end()) {
        fail(error, QStringLiteral("key \"slides\" not found"));
        return std::nullopt;
    }
    if (!slides->is_array()) {
        fail(error, QStringLiteral("slides: expected an array, found ") + typeName(*slides));
        return std::nullopt;
    }
    SlideContentJSON result;
    // Sized in advance, so readSlide fills each place directly and entry i of the array becomes
    // slide i.
    result.slides.resize(slides->size());
    for (std::size_t i = 0; i < slides->size(); ++i) {
        if (!readSlide((*slides)[i], i, result.slides[i], error))
            return std::nullopt;
    }
    return result;
}

std::optional<QString> SlideContentJSON::encode(QString* error) const
{
    // Created as an array on purpose: a default value is null, and a document without slides must
    // be written as "slides": [].
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const SlideData& slide : slides) {
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        element["main"] = slide.main.toStdString();
        // Being set is what counts, not having text: an empty subtitle is written as "", an unset
        // one leaves the key out.
        if (slide.subtitle)
            element["subtitle"] = slide.subtitle->toStdString();
        array.push_back(std::move(element));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["slides"] = std::move(array);
    try {
        // dump throws on text that is not valid UTF-8; the caller then gets nullopt and the reason
        // instead of an exception.
        return QString::fromStdString(document.dump(2));
    } catch (const nlohmann::json::exception& e) {
        fail(error, jsonErrorText(e));
        return std::nullopt;
    }
}

} // namespace fw
