#pragma once

#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"

#include <QWidget>
#include <memory>

namespace fw {

class Asset;

// A slide that does not exist yet: one text entry of the generator with the
// asset picked to preview it, in the page's current style, ratio, box colour,
// positions and scales. Draws like SlidePreviewView, from plain values;
// without an asset the background is the system grey at 30 %.
class LiveSlideThumbnail : public QWidget {
    Q_OBJECT
public:
    LiveSlideThumbnail(const QString& mainText, const QString& subtitle, std::shared_ptr<Asset> asset,
                       TextStyle style, AspectRatio aspectRatio, const QColor& boxColor, QPointF textPos,
                       double textScale, QPointF subtitlePos, double subtitleScale, QWidget* parent = nullptr,
                       ImageLoader* loader = nullptr);

    // Replaces every value at once (the host rebuilds on each change).
    void setValues(const SlideContent& content, std::shared_ptr<Asset> asset, AspectRatio aspectRatio);
    const SlideContent& content() const { return m_content; }
    const std::shared_ptr<Asset>& asset() const { return m_asset; }
    AspectRatio aspectRatio() const { return m_aspectRatio; }

    QRectF frameRect() const;
    const LoadedImage& loadedImage() const { return m_image; }

    // The host frames it 120 points high.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SlideContent m_content;
    std::shared_ptr<Asset> m_asset;
    AspectRatio m_aspectRatio;
    LoadedImage m_image;
};

} // namespace fw
