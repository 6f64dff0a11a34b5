#pragma once

#include "core/model/Record.h"
#include "core/model/SlideStyle.h"
#include "core/model/TextStyle.h"

#include <QDateTime>
#include <QString>

namespace fw {

class Slide;

// A named copy of a slide's eight style fields.
class SlidePreset final : public Record {
public:
    static constexpr RecordType staticType = RecordType::SlidePreset;

    // Reads the slide's style fields, then makes the preset. Not inserted.
    static std::shared_ptr<SlidePreset> create(const Slide& slide, const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& v) { write(m_name, v, Property::name); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { write(m_createdAt, v, Property::createdAt); }
    double textX() const { return m_style.textPos.x(); }
    void setTextX(double v) { write(m_style.textPos.rx(), v, Property::textX); }
    double textY() const { return m_style.textPos.y(); }
    void setTextY(double v) { write(m_style.textPos.ry(), v, Property::textY); }
    double subtitleX() const { return m_style.subtitlePos.x(); }
    void setSubtitleX(double v) { write(m_style.subtitlePos.rx(), v, Property::subtitleX); }
    double subtitleY() const { return m_style.subtitlePos.y(); }
    void setSubtitleY(double v) { write(m_style.subtitlePos.ry(), v, Property::subtitleY); }
    double textScale() const { return m_style.textScale; }
    void setTextScale(double v) { write(m_style.textScale, v, Property::textScale); }
    double subtitleScale() const { return m_style.subtitleScale; }
    void setSubtitleScale(double v) { write(m_style.subtitleScale, v, Property::subtitleScale); }
    TextStyle textStyle() const { return m_style.textStyle; }
    void setTextStyle(TextStyle v) { write(m_style.textStyle, v, Property::textStyle); }
    QString boxColorHex() const { return m_style.boxColorHex; }
    void setBoxColorHex(const QString& v) { write(m_style.boxColorHex, v, Property::boxColorHex); }

    // The eight style fields as one value.
    const SlideStyle& style() const { return m_style; }

    explicit SlidePreset(QUuid id) : Record(staticType, id) {}

private:
    friend class RecordStore;
    QString m_name;
    QDateTime m_createdAt;
    // A preset has no defaults of its own: every field is set from a slide.
    SlideStyle m_style{TextStyle::classic, QString(), {0, 0}, 0, {0, 0}, 0};
};

} // namespace fw
