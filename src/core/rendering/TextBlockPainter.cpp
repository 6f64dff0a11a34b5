/*
 * Draws a block of text as one finished device-pixel image per line, holding backing, glyphs and
 * shadows. layOut measures each line at a fixed reference size, layout scales that to block points
 * and stacks the line rectangles, and placed maps them into the container around the block's
 * centre. renderLayers then rasterises each line at the painter's resolution, and drawLayers puts
 * the images on the painter. paint joins the two, going through the cache with layerKey when one
 * is given. boxRect and paintBounds rest on the same layout, so they agree with what is drawn.
 */
#include "core/rendering/TextBlockPainter.h"

#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/DevicePixels.h"
#include "core/rendering/EmojiRuns.h"
#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SystemColors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace fw {
namespace {

// Fonts are sized in points on a 72 dpi device, so one point is one unit of
// the painter, on screen and in the export alike.
const QPaintDevice* metricsDevice()
{
    // 2835 dots per metre is 72 dpi. Each thread has its own device, so threads share no paint
    // device; the returned pointer is valid only while its thread lives.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

bool isLineSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Lines are laid out at one reference size and scaled to the size wanted:
// font engines round metrics to whole pixels, which at small sizes would make
// a block's proportions depend on its size and on the resolution.
constexpr double referenceSize = 128.0;

// One line laid out at the reference size (base size S = referenceSize).
struct ReferenceLine {
    // Owned through a pointer because QTextLayout cannot be copied; this makes ReferenceLine
    // movable only.
    std::unique_ptr<QTextLayout> layout;
    double width = 0;
    double height = 0;
};

ReferenceLine layOut(const QString& line, TextStyle style)
{
    ReferenceLine out;
    // The format ranges index into the shaped text, so text and formats must come from the same
    // call.
    const EmojiRuns::Shaped shaped = EmojiRuns::shape(line);
    out.layout = std::make_unique<QTextLayout>(shaped.text, TextBlockPainter::lineFont(style, referenceSize),
                                               const_cast<QPaintDevice*>(metricsDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Design metrics keep fractional advances, so the measured width scales down without rounding
    // steps.
    option.setUseDesignMetrics(true);
    out.layout->setTextOption(option);
    out.layout->setFormats(shaped.formats);
    out.layout->beginLayout();
    QTextLine l = out.layout->createLine();
    // With wrapping off and a width no real line reaches, the single createLine call takes the
    // whole text. Breaks come only from lines().
    l.setLineWidth(1.0e7);
    l.setPosition(QPointF(0, 0));
    out.layout->endLayout();
    out.width = l.horizontalAdvance();
    out.height = l.ascent() + l.descent();
    return out;
}

// Reach of the six shadows beyond the line's rectangle, in points.
double shadowReach(TextStyle style)
{
    // Gives 34 points for neon (radius 10), 16 for modern (radius 4) and 4 for classic and boxed.
    // Both the layer size and paintBounds use it, so they must change together.
    return 3.0 * ShadowEffect::sigmaForRadius(TextBlockPainter::shadowRadius(style)) + 4.0;
}

} // namespace

QStringList TextBlockPainter::lines(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    // Runs one step past the end so that the last piece is added too. Empty text gives one line,
    // and "a\n\nb" gives "a", " " and "b".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineSeparator(text.at(i))) {
            QString piece = text.mid(start, i - start);
            // A space stands in for an empty line so that it still gets a font height and keeps
            // its place in the stack.
            out.append(piece.isEmpty() ? QStringLiteral(" ") : piece);
            start = i + 1;
        }
    }
    return out;
}

double TextBlockPainter::baseFontSize(double containerWidth)
{
    // Grows in proportion to the container between two limits: 350 points wide gives 32, 700 gives
    // 64, while 35 or less stays at 3.2 and 1050 or more at 96.
    return 32.0 * std::min(std::max(containerWidth / 350.0, 0.1), 3.0);
}

QFont TextBlockPainter::lineFont(TextStyle style, double baseSize)
{
    QString family = QStringLiteral("Inter");
    QFont::Weight weight = QFont::Bold;
    double size = baseSize;
    switch (style) {
    case TextStyle::classic:
        family = QStringLiteral("Dosis"); // the rounded design
        weight = QFont::ExtraBold;
        break;
    case TextStyle::boxed:
        weight = QFont::Bold;
        size = 0.9 * baseSize;
        break;
    case TextStyle::modern:
        weight = QFont::Black;
        size = 1.1 * baseSize;
        break;
    case TextStyle::neon:
        family = QStringLiteral("JetBrains Mono");
        weight = QFont::Bold;
        break;
    }
    QFont font;
    // Letters the style's font lacks (Dosis has no Cyrillic) come from the
    // system font at the same weight, and emoji from the colour font, before
    // any machine-dependent fallback (which might pick a monochrome emoji).
    QStringList families{family};
    // Inter is added only when it is not already the first family, so it is never listed twice.
    if (family != QLatin1String("Inter"))
        families << QStringLiteral("Inter");
    families << EmojiRuns::emojiFamily;
    font.setFamilies(families);
    font.setWeight(weight);
    // QFont accepts only point sizes above zero, so very small or zero sizes are raised to 0.1.
    font.setPointSizeF(std::max(size, 0.1));
    // Unhinted outlines keep advances proportional at every resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor TextBlockPainter::lineTextColor(TextStyle style, const QColor& boxColor)
{
    if (style != TextStyle::boxed)
        return Qt::white;
    if (!boxColor.isValid())
        return Qt::black;
    const QColor rgb = boxColor.toRgb();
    const double mean = (rgb.redF() + rgb.greenF() + rgb.blueF()) / 3.0;
    // Dark text on light boxes, judged by the plain mean of the channels: yellow has 0.67 and gets
    // black, pure red has 0.33 and gets white. A mean of exactly 0.5 gets white.
    return mean > 0.5 ? Qt::black : Qt::white;
}

QColor TextBlockPainter::lineBackground(TextStyle style, bool isSubtitle, const QString& text,
                                        const QColor& boxColor)
{
    switch (style) {
    case TextStyle::boxed:
        return boxColor;
    case TextStyle::modern:
    case TextStyle::neon:
        // renderLayers passes the whole block's text, so a blank line inside a non-empty subtitle
        // still gets its 60 % black panel, while an empty subtitle gets none.
        if (isSubtitle && !text.isEmpty())
            return QColor(0, 0, 0, 153);
        return Qt::transparent;
    case TextStyle::classic:
        break;
    }
    return Qt::transparent;
}

// A transparent result switches this shadow off, because castShadow does nothing for a clear
// colour.
QColor TextBlockPainter::shadowColor(TextStyle style, const QColor& boxColor)
{
    switch (style) {
    case TextStyle::classic:
        return boxColor;
    case TextStyle::boxed:
        return Qt::transparent;
    case TextStyle::modern:
        return QColor(0, 0, 0, 128);
    case TextStyle::neon:
        return SystemColors::systemPurple();
    }
    return Qt::transparent;
}

double TextBlockPainter::shadowRadius(TextStyle style)
{
    switch (style) {
    case TextStyle::modern:
        return 4.0;
    case TextStyle::neon:
        return 10.0;
    case TextStyle::classic:
    case TextStyle::boxed:
        break;
    }
    return 0.0;
}

QColor TextBlockPainter::outlineColor(TextStyle style, const QColor& boxColor)
{
    // Any style but classic gets a transparent colour, which makes renderLayers skip the five
    // outline shadows.
    return style == TextStyle::classic ? boxColor : QColor(Qt::transparent);
}

TextBlockPainter::Layout TextBlockPainter::layout(const TextBlock& block)
{
    Layout out;
    out.lines = lines(block.text);
    // Turns reference units into block points: a 350-point container has a base size of 32, so k
    // is 32 / 128 = 0.25. Padding and spacing are already in block points and are not multiplied.
    const double k = baseFontSize(block.containerSize.width()) / referenceSize;
    const double boxWidth = maxWidthFraction * block.containerSize.width();
    double y = 0;
    for (const QString& line : out.lines) {
        const ReferenceLine m = layOut(line, block.style);
        const double w = m.width * k + 2 * horizontalPadding;
        const double h = m.height * k + 2 * verticalPadding;
        out.lineRects.emplace_back((boxWidth - w) / 2.0, y, w, h);
        y += h + lineSpacing;
    }
    // The loop adds spacing after every line, so the last one is taken off again.
    out.boxSize = QSizeF(boxWidth, std::max(0.0, y - lineSpacing));
    return out;
}

namespace {

QPointF blockCentre(const TextBlock& block, QPointF dragOffset)
{
    // The position is a fraction of the container, so (0.5, 0.5) in 400 × 600 is (200, 300). The
    // drag offset is in container points and is not affected by the block's scale.
    return QPointF(block.position.x() * block.containerSize.width() + dragOffset.x(),
                   block.position.y() * block.containerSize.height() + dragOffset.y());
}

// Maps a rectangle of box coordinates into the container.
QRectF placed(const QRectF& r, const QSizeF& boxSize, QPointF centre, double m)
{
    const QPointF boxCentre(boxSize.width() / 2.0, boxSize.height() / 2.0);
    // Scales around the box centre, which lands on `centre`. With a 300 × 100 box, centre (200,
    // 400) and m = 2, the whole box goes to (-100, 300) with size 600 × 200.
    return QRectF(centre + (r.topLeft() - boxCentre) * m, r.size() * m);
}

} // namespace

QRectF TextBlockPainter::boxRect(const TextBlock& block, double liveScale, QPointF dragOffset)
{
    return boxRect(block, layout(block), liveScale, dragOffset);
}

// The given layout must be that of the same block; scale, position and drag are applied here, so a
// caller can keep one layout through a gesture that changes only these.
QRectF TextBlockPainter::boxRect(const TextBlock& block, const Layout& l, double liveScale, QPointF dragOffset)
{
    return placed(QRectF(QPointF(), l.boxSize), l.boxSize, blockCentre(block, dragOffset), block.scale * liveScale);
}

QRectF TextBlockPainter::paintBounds(const TextBlock& block, double liveScale, QPointF dragOffset)
{
    return paintBounds(block, layout(block), liveScale, dragOffset);
}

QRectF TextBlockPainter::paintBounds(const TextBlock& block, const Layout& l, double liveScale, QPointF dragOffset)
{
    // Starts from the box and grows by each line with its shadow, since long lines can lie outside
    // the box.
    QRectF bounds(QPointF(), l.boxSize);
    const double reach = shadowReach(block.style);
    for (const QRectF& r : l.lineRects)
        bounds |= r.adjusted(-reach, -reach, reach, reach);
    return placed(bounds, l.boxSize, blockCentre(block, dragOffset), block.scale * liveScale);
}

TextLayers TextBlockPainter::renderLayers(const QPainter& painter, const TextBlock& block, double liveScale,
                                          QPointF dragOffset)
{
    TextLayers out;
    const Layout l = layout(block);
    const double m = block.scale * liveScale;
    // The negated test also stops NaN; the result is then an empty list, which draws nothing.
    if (!(m > 0.0) || l.lineRects.empty())
        return out;
    const double textScale = baseFontSize(block.containerSize.width()) / referenceSize;
    const QColor textColor = lineTextColor(block.style, block.boxColor);
    const QColor backing = lineBackground(block.style, block.isSubtitle, block.text, block.boxColor);
    const QColor k = shadowColor(block.style, block.boxColor);
    const QColor kOutline = outlineColor(block.style, block.boxColor);
    const double reach = shadowReach(block.style);

    const double ps = DevicePixels::scale(painter) * m; // device pixels per unscaled block point
    const QTransform toDevice = painter.deviceTransform();
    const QPointF centre = blockCentre(block, dragOffset);
    QRect visible;
    // Without clipping `visible` stays null, which the loop below reads as no limit.
    if (painter.hasClipping()) {
        const int margin = static_cast<int>(std::ceil(reach * ps)) + 2;
        visible = toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-margin, -margin, margin,
                                                                                         margin);
    }

    for (int i = 0; i < l.lines.size(); ++i) {
        const QRectF lineRect = l.lineRects[static_cast<size_t>(i)];
        const QPointF topLeft = toDevice.map(placed(lineRect, l.boxSize, centre, m).topLeft());
        // Rounded down at the start and up with 2 spare pixels in size, so the fractional start
        // and the shadow's reach both fit on the whole-pixel grid.
        QRect area(static_cast<int>(std::floor(topLeft.x() - reach * ps)),
                   static_cast<int>(std::floor(topLeft.y() - reach * ps)),
                   static_cast<int>(std::ceil((lineRect.width() + 2 * reach) * ps)) + 2,
                   static_cast<int>(std::ceil((lineRect.height() + 2 * reach) * ps)) + 2);
        // Work only where it can show (a wide line on a small frame), keeping
        // the shadows' reach around the visible part so its edges are right.
        if (!visible.isNull())
            area &= visible;
        // Skips lines that cannot show, and layers above 200 million pixels, which would take over
        // 800 MB at 4 bytes each. The multiplication is in 64 bits because 50000 × 50000 already
        // exceeds an int.
        if (area.isEmpty() || static_cast<qint64>(area.width()) * area.height() > 200'000'000)
            continue;
        const int ox = area.left();
        const int oy = area.top();
        const int w = area.width();
        const int h = area.height();

        QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
        // Matches metricsDevice, so the font has the same size when drawn as when measured.
        layer.setDotsPerMeterX(2835);
        layer.setDotsPerMeterY(2835);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            // Keeps the line's subpixel position: the layer starts on a whole pixel and the
            // remaining fraction is applied here. It also allows for a layer cut short by the
            // clip.
            lp.translate(topLeft.x() - ox, topLeft.y() - oy);
            lp.scale(ps, ps);
            const QRectF local(0, 0, lineRect.width(), lineRect.height());
            if (backing.alpha() > 0)
                lp.fillRect(local, backing);

            // Laid out again because layout() keeps only the rectangles, not the glyphs.
            const ReferenceLine text = layOut(l.lines.at(i), block.style);
            lp.save();
            lp.translate(horizontalPadding, verticalPadding);
            // Applied after the padding, so the padding stays in block points and only the glyphs
            // shrink from the reference size.
            lp.scale(textScale, textScale);
            lp.setPen(textColor);
            text.layout->draw(&lp, QPointF(0, 0));
            lp.restore();

            // Cut everything outside the rounded rectangle.
            QPainterPath outside;
            outside.addRect(local.adjusted(-reach - 2, -reach - 2, reach + 2, reach + 2));
            const QPainterPath rounded = ContinuousCorners::roundedRect(local, cornerRadius);
            // Done before the shadows, so that they follow the rounded shape and may extend beyond
            // it. It cuts glyphs as well as the backing.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            lp.fillPath(outside.subtracted(rounded), Qt::black);
        }

        // Six shadows, each cast by everything drawn before it.
        const double sigma1 = ShadowEffect::sigmaForRadius(shadowRadius(block.style)) * ps;
        ShadowEffect::castShadow(layer, k, sigma1, QPointF(0, 0));
        if (kOutline.alpha() > 0) {
            // One block point along each diagonal, at 2 device pixels per point 2 pixels each way.
            // Each pass also shifts the copies made earlier, so the outline thickens step by step
            // and a different order would give different pixels.
            ShadowEffect::castShadow(layer, kOutline, 0, QPointF(ps, ps));
            ShadowEffect::castShadow(layer, kOutline, 0, QPointF(-ps, -ps));
            ShadowEffect::castShadow(layer, kOutline, 0, QPointF(ps, -ps));
            ShadowEffect::castShadow(layer, kOutline, 0, QPointF(-ps, ps));
            ShadowEffect::castShadow(layer, kOutline, ShadowEffect::sigmaForRadius(1.0) * ps, QPointF(0, 0));
        }
        // Skipped lines add no entry, so an index into the result is not a line number. Layers
        // keep the order of the lines, and later ones are drawn on top.
        out.push_back(TextLineLayer{QPoint(ox, oy), std::move(layer)});
    }
    return out;
}

void TextBlockPainter::drawLayers(QPainter& painter, const TextLayers& layers)
{
    for (const TextLineLayer& layer : layers)
        DevicePixels::draw(painter, layer.at, layer.image);
}

QByteArray TextBlockPainter::layerKey(const QPainter& painter, const TextBlock& block, double liveScale,
                                      QPointF dragOffset)
{
    // Everything renderLayers reads: the block, the gesture, the device
    // transform and the clip that bounds the work.
    QByteArray key;
    // Appends raw bytes, so it suits only plain values without padding or pointers; a string has
    // to be added through its characters, as the text is below.
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    const QTransform t = painter.deviceTransform();
    for (double v : {block.position.x(), block.position.y(), block.scale, block.containerSize.width(),
                     block.containerSize.height(), liveScale, dragOffset.x(), dragOffset.y(), t.m11(), t.m12(),
                     t.m21(), t.m22(), t.dx(), t.dy()})
        add(v);
    add(static_cast<int>(block.style));
    add(block.isSubtitle);
    // Validity is kept apart from the components because lineTextColor treats an invalid colour
    // differently from a valid one.
    add(block.boxColor.isValid());
    add(block.boxColor.rgba64());
    // The flag tells whether four clip values follow, so keys with and without a clip cannot be
    // confused.
    add(painter.hasClipping());
    if (painter.hasClipping()) {
        const QRectF clip = painter.clipBoundingRect();
        for (double v : {clip.x(), clip.y(), clip.width(), clip.height()})
            add(v);
    }
    // The text comes last because it is the one part of free length; nothing after it could be
    // mistaken for it. Any new input to renderLayers must be added to this key, or stale layers
    // would be drawn.
    key.append(reinterpret_cast<const char*>(block.text.constData()), block.text.size() * qsizetype(sizeof(QChar)));
    return key;
}

void TextBlockPainter::paint(QPainter& painter, const TextBlock& block, double liveScale, QPointF dragOffset,
                             TextLayerCache* cache)
{
    if (!cache) {
        drawLayers(painter, renderLayers(painter, block, liveScale, dragOffset));
        return;
    }
    // The callback captures its arguments by reference, so it may run only during this call.
    const auto layers = cache->layers(layerKey(painter, block, liveScale, dragOffset),
                                      [&] { return renderLayers(painter, block, liveScale, dragOffset); });
    drawLayers(painter, *layers);
}

} // namespace fw
