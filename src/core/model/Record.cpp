/*
 * Passes field changes on to the owning context and supplies the text forms that the store uses. A
 * record that has no context or is deleted changes silently, which lets loading use the ordinary
 * setters without raising events. The strings from propertyName become column names, so they are
 * part of the file format and can't be reworded freely.
 */
#include "core/model/Record.h"

#include "core/model/ModelContext.h"

namespace fw {

void Record::didChange(Property property)
{
    if (m_context && !m_deleted)
        m_context->recordDidChange(*this, property);
}

// The "id" column and new image file names both use this form.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

const char* propertyName(Property property)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // property without a name.
    switch (property) {
    case Property::none:
        return "";
    case Property::name:
        return "name";
    case Property::createdAt:
        return "createdAt";
    case Property::filename:
        return "filename";
    case Property::text:
        return "text";
    case Property::subtitle:
        return "subtitle";
    case Property::textStyle:
        return "textStyle";
    case Property::textX:
        return "textX";
    case Property::textY:
        return "textY";
    case Property::textScale:
        return "textScale";
    case Property::subtitleX:
        return "subtitleX";
    case Property::subtitleY:
        return "subtitleY";
    case Property::subtitleScale:
        return "subtitleScale";
    case Property::order:
        return "order";
    case Property::boxColorHex:
        return "boxColorHex";
    case Property::imageFilename:
        return "imageFilename";
    case Property::asset:
        return "asset";
    case Property::slides:
        return "slides";
    case Property::aspectRatio:
        return "aspectRatio";
    case Property::batchId:
        return "batchId";
    case Property::batchName:
        return "batchName";
    case Property::content:
        return "content";
    case Property::collection:
        return "collection";
    case Property::assets:
        return "assets";
    case Property::slideshows:
        return "slideshows";
    }
    return "";
}

} // namespace fw
