#pragma once

#include "core/model/TextStyle.h"
#include "core/rendering/TextLayerCache.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace fw {

// The plain values that decide how one text block (main text or subtitle)
// looks and where it sits. Units are points of the container.
struct TextBlock {
    QString text;
    TextStyle style = TextStyle::classic;
    bool isSubtitle = false;
    QPointF position{0.5, 0.5}; // centre, as fractions of the container's width and height
    double scale = 1.0;         // magnification of the whole block about its centre
    QSizeF containerSize;       // W × H of the canvas the block sits on
    QColor boxColor = Qt::white;
};

// Draws text blocks in the four styles. Every slide picture (lists, gallery,
// generator, canvas, export) goes through here. Safe to use from any thread
// that paints on a QImage.
class TextBlockPainter {
public:
    // The lines of a text: split at LF, CR, NEL, LS and PS (each one
    // separator, so CR LF leaves an empty line between), empty pieces shown as
    // one space.
    static QStringList lines(const QString& text);

    // S = 32 × min(max(W / 350, 0.1), 3), in points.
    static double baseFontSize(double containerWidth);

    // Per-style looks; `baseSize` is S.
    static QFont lineFont(TextStyle style, double baseSize);
    static QColor lineTextColor(TextStyle style, const QColor& boxColor);
    // Backing behind every line of the block; transparent when it has none.
    static QColor lineBackground(TextStyle style, bool isSubtitle, const QString& text, const QColor& boxColor);
    static QColor shadowColor(TextStyle style, const QColor& boxColor); // K of the first shadow
    static double shadowRadius(TextStyle style);                      // R of the first shadow, points
    static QColor outlineColor(TextStyle style, const QColor& boxColor); // K' of shadows 2 to 6

    static constexpr double horizontalPadding = 8.0;
    static constexpr double verticalPadding = 2.0;
    static constexpr double cornerRadius = 8.0;
    static constexpr double lineSpacing = -1.0;
    static constexpr double maxWidthFraction = 0.9;

    // The unscaled block: the box (0.9 × W wide, as high as the stack) and each
    // line's padded rectangle in box coordinates (origin at the box's top-left).
    struct Layout {
        QStringList lines;
        QSizeF boxSize;
        std::vector<QRectF> lineRects;
    };
    static Layout layout(const TextBlock& block);

    // The placed box, the block's hit area, in container coordinates.
    // `liveScale` and `dragOffset` are a gesture in progress.
    static QRectF boxRect(const TextBlock& block, double liveScale = 1.0, QPointF dragOffset = QPointF());
    // Everything the block may paint (wide lines and shadows included).
    static QRectF paintBounds(const TextBlock& block, double liveScale = 1.0, QPointF dragOffset = QPointF());
    // The same from a layout already made for `block`, so a block that only
    // moves or scales is not laid out again.
    static QRectF boxRect(const TextBlock& block, const Layout& layout, double liveScale, QPointF dragOffset);
    static QRectF paintBounds(const TextBlock& block, const Layout& layout, double liveScale, QPointF dragOffset);

    // Paints the block with the painter's coordinates as the container's
    // (origin at its top-left, y downward). Glyphs are rasterised at the
    // painter's device resolution, so magnified and exported text stays sharp.
    // With a cache, a block drawn before under the same transform and clip
    // is composited from its kept layers, byte for byte as drawn afresh.
    static void paint(QPainter& painter, const TextBlock& block, double liveScale = 1.0,
                      QPointF dragOffset = QPointF(), TextLayerCache* cache = nullptr);

    // The block's lines with their shadows as device-pixel layers, for the
    // painter's transform and clip; drawLayers composites them in order.
    static TextLayers renderLayers(const QPainter& painter, const TextBlock& block, double liveScale = 1.0,
                                   QPointF dragOffset = QPointF());
    static void drawLayers(QPainter& painter, const TextLayers& layers);
    // What decides renderLayers' result, as a cache key.
    static QByteArray layerKey(const QPainter& painter, const TextBlock& block, double liveScale = 1.0,
                               QPointF dragOffset = QPointF());
};

} // namespace fw
