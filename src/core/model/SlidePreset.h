#pragma once

#include "core/model/Record.h"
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
    double textX() const { return m_textX; }
    void setTextX(double v) { write(m_textX, v, Property::textX); }
    double textY() const { return m_textY; }
    void setTextY(double v) { write(m_textY, v, Property::textY); }
    double subtitleX() const { return m_subtitleX; }
    void setSubtitleX(double v) { write(m_subtitleX, v, Property::subtitleX); }
    double subtitleY() const { return m_subtitleY; }
    void setSubtitleY(double v) { write(m_subtitleY, v, Property::subtitleY); }
    double textScale() const { return m_textScale; }
    void setTextScale(double v) { write(m_textScale, v, Property::textScale); }
    double subtitleScale() const { return m_subtitleScale; }
    void setSubtitleScale(double v) { write(m_subtitleScale, v, Property::subtitleScale); }
    TextStyle textStyle() const { return m_textStyle; }
    void setTextStyle(TextStyle v) { write(m_textStyle, v, Property::textStyle); }
    QString boxColorHex() const { return m_boxColorHex; }
    void setBoxColorHex(const QString& v) { write(m_boxColorHex, v, Property::boxColorHex); }

    explicit SlidePreset(QUuid id) : Record(staticType, id) {}

private:
    friend class RecordStore;
    QString m_name;
    QDateTime m_createdAt;
    double m_textX = 0;
    double m_textY = 0;
    double m_subtitleX = 0;
    double m_subtitleY = 0;
    double m_textScale = 0;
    double m_subtitleScale = 0;
    TextStyle m_textStyle = TextStyle::classic;
    QString m_boxColorHex;
};

} // namespace fw
