#pragma once

#include "core/model/Record.h"
#include "core/model/SlideStyle.h"
#include "core/model/TextStyle.h"

#include <QString>
#include <optional>

namespace fw {

class Asset;
class SlidePreset;
class Slideshow;

// One slide: an image with a main text and a subtitle over it. Positions are
// normalised centres (fractions of the canvas); scales magnify the whole block.
class Slide final : public Record {
public:
    static constexpr RecordType staticType = RecordType::Slide;

    // Sets the defaults and the given values, then copies the asset's image into
    // Documents/Slideshows. A failed copy prints "Failed to copy slide image: ..."
    // and leaves imageFilename empty; the slide is made either way. Not inserted.
    static std::shared_ptr<Slide> create(const std::shared_ptr<Asset>& asset, const QString& text,
                                         const QString& subtitle, TextStyle textStyle, qint64 order);

    QString text() const { return m_text; }
    void setText(const QString& v) { write(m_text, v, Property::text); }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& v) { write(m_subtitle, v, Property::subtitle); }
    TextStyle textStyle() const { return m_style.textStyle; }
    void setTextStyle(TextStyle v) { write(m_style.textStyle, v, Property::textStyle); }
    double textX() const { return m_style.textPos.x(); }
    void setTextX(double v) { write(m_style.textPos.rx(), v, Property::textX); }
    double textY() const { return m_style.textPos.y(); }
    void setTextY(double v) { write(m_style.textPos.ry(), v, Property::textY); }
    double textScale() const { return m_style.textScale; }
    void setTextScale(double v) { write(m_style.textScale, v, Property::textScale); }
    double subtitleX() const { return m_style.subtitlePos.x(); }
    void setSubtitleX(double v) { write(m_style.subtitlePos.rx(), v, Property::subtitleX); }
    double subtitleY() const { return m_style.subtitlePos.y(); }
    void setSubtitleY(double v) { write(m_style.subtitlePos.ry(), v, Property::subtitleY); }
    double subtitleScale() const { return m_style.subtitleScale; }
    void setSubtitleScale(double v) { write(m_style.subtitleScale, v, Property::subtitleScale); }
    qint64 order() const { return m_order; }
    void setOrder(qint64 v) { write(m_order, v, Property::order); }
    QString boxColorHex() const { return m_style.boxColorHex; }
    void setBoxColorHex(const QString& v) { write(m_style.boxColorHex, v, Property::boxColorHex); }
    std::optional<QString> imageFilename() const { return m_imageFilename; }
    void setImageFilename(const std::optional<QString>& v) { write(m_imageFilename, v, Property::imageFilename); }
    std::shared_ptr<Asset> asset() const { return m_asset; }
    void setAsset(std::shared_ptr<Asset> asset);

    // Own copy in Documents/Slideshows, else the asset's file, else none.
    std::optional<QString> imageURL() const;

    // The eight style fields at this moment.
    const SlideStyle& style() const { return m_style; }
    // Writes the eight style fields one by one through their setters, in the
    // order textX, textY, subtitleX, subtitleY, textScale, subtitleScale,
    // textStyle, boxColorHex: observers see one change per field that differs.
    void applyStyle(const SlideStyle& style);
    // Writes the preset's eight style fields, as applyStyle.
    void apply(const SlidePreset& preset);

    explicit Slide(QUuid id) : Record(staticType, id) {}

private:
    friend class ModelContext;
    friend class RecordStore;
    friend class Slideshow;
    QString m_text;
    QString m_subtitle;
    SlideStyle m_style;
    qint64 m_order = 0;
    std::optional<QString> m_imageFilename;
    std::shared_ptr<Asset> m_asset;
    // Bookkeeping for the store only: the slideshow whose slides hold this one.
    Slideshow* m_owner = nullptr;
};

} // namespace fw
