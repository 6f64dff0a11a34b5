/*
 * Builds slides and handles the changes that need more than one plain field write. A new slide is
 * filled straight through its fields, without change reports; later changes go through setters or
 * didChange(), which name the property. The image path depends on what create() managed to copy.
 */
#include "core/model/Slide.h"

#include "core/model/Asset.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "core/model/PrintLine.h"
#include "core/model/SlidePreset.h"

#include <QDir>

namespace fw {

std::shared_ptr<Slide> Slide::create(const std::shared_ptr<Asset>& asset, const QString& text,
                                     const QString& subtitle, TextStyle textStyle, qint64 order)
{
    auto slide = std::make_shared<Slide>(QUuid::createUuid());
    slide->m_asset = asset;
    slide->m_order = order;
    slide->m_text = text;
    slide->m_subtitle = subtitle;
    slide->m_style.textStyle = textStyle;

    // The slide keeps its own copy, so later changes to the asset don't reach it.
    QString error;
    std::optional<QString> copy;
    if (asset)
        copy = ImageStorage::copyIntoFolder(asset->fileURL(), ImageStorage::slideshowsFolder(), &error);
    else
        error = QStringLiteral("The slide has no asset to copy.");
    if (!copy)
        printLine(QStringLiteral("Failed to copy slide image: ") + error);
    // Stays empty after a failed copy, so imageURL() falls back to the asset's file.
    slide->m_imageFilename = copy;
    return slide;
}

void Slide::setAsset(std::shared_ptr<Asset> asset)
{
    // Setting the same asset again neither adopts nor reports anything.
    if (m_asset == asset)
        return;
    m_asset = std::move(asset);
    // The context gets the new asset before the change is reported; clearing the asset to null
    // skips adoption but is still reported.
    if (ModelContext* ctx = context(); ctx && m_asset)
        ctx->adopt(m_asset);
    didChange(Property::asset);
}

std::optional<QString> Slide::imageURL() const
{
    // The stored name alone decides; the disk isn't checked here.
    if (m_imageFilename)
        return QDir(ImageStorage::slideshowsFolder()).filePath(*m_imageFilename);
    if (m_asset)
        return m_asset->fileURL();
    return std::nullopt;
}

void Slide::applyStyle(const SlideStyle& style)
{
    setTextX(style.textPos.x());
    setTextY(style.textPos.y());
    setSubtitleX(style.subtitlePos.x());
    setSubtitleY(style.subtitlePos.y());
    setTextScale(style.textScale);
    setSubtitleScale(style.subtitleScale);
    setTextStyle(style.textStyle);
    setBoxColorHex(style.boxColorHex);
}

void Slide::apply(const SlidePreset& preset) { applyStyle(preset.style()); }

} // namespace fw
