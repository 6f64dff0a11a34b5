/*
 * Renders slides without a window and probes single pixels against colours and positions worked
 * out by hand. Positions are given in points and turned into pixels by a scale, so a probe must
 * use the same scale as its image. Where the exact place of the text matters, a TextBlock with the
 * slide's text, style and frame size is laid out separately to find it.
 */
#include "core/model/ColorHex.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/SlidePainter.h"
#include "core/rendering/SystemColors.h"
#include "core/rendering/TextBlockPainter.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// Compares each channel, alpha included, and accepts a difference equal to the tolerance.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The product is cut down to the pixel that holds the point: at scale 2, x = 479.5 gives column
// 959, the last of a 480-point frame, while x = 480 would lie outside the image.
QColor at(const QImage& image, QPointF points, double scale)
{
    return image.pixelColor(static_cast<int>(points.x() * scale), static_cast<int>(points.y() * scale));
}

} // namespace

TEST(SlideFrame, LargestFrameOfTheRatioFitsTheOfferedSpace)
{
    // In the first three rows the width is the limit, in the next three the height: TikTok's 9:16
    // gives 120 × 16 / 9 = 213.33 high or 120 × 9 / 16 = 67.5 wide, Instagram's 4:5 gives 150 high
    // or 96 wide.
    const struct {
        QSizeF offered;
        AspectRatio ratio;
        QSizeF frame;
    } cases[] = {
        {{120, 1000}, AspectRatio::tiktok, {120, 213.333333}},
        {{120, 1000}, AspectRatio::instagram, {120, 150}},
        {{120, 1000}, AspectRatio::square, {120, 120}},
        {{1000, 120}, AspectRatio::tiktok, {67.5, 120}},
        {{1000, 120}, AspectRatio::instagram, {96, 120}},
        {{1000, 120}, AspectRatio::square, {120, 120}},
        {{1080, 1920}, AspectRatio::tiktok, {1080, 1920}},
    };
    for (const auto& c : cases) {
        const QRectF frame = SlidePainter::fitFrame(QRectF(QPointF(10, 20), c.offered), c.ratio);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-5);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-5);
        EXPECT_NEAR(frame.center().x(), 10 + c.offered.width() / 2, 1e-9);
        EXPECT_NEAR(frame.center().y(), 20 + c.offered.height() / 2, 1e-9);
    }
}

TEST(SlideImage, PreloadedImageFillsTheFrameCentred)
{
    // A landscape image: left half red, right half blue; filling a square frame
    // crops its sides, so the centre column divides the colours.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Filling a 120-point square scales the 200-pixel height by 0.6, so the photo becomes 240
    // wide, loses 60 on each side and changes colour at x = 60, between the probes at 58 and 62.
    // The temporary painter ends with this statement, before the photo is used.
    QPainter(&photo).fillRect(200, 0, 200, 200, Qt::blue);

    SlideContent content;
    content.text = QString();
    content.textStyle = TextStyle::modern; // an empty main text draws nothing visible
    const QImage image =
        SlidePainter::renderSlideImage(QSizeF(120, 120), 2.0, content, &photo, BackgroundKind::systemGray);
    ASSERT_EQ(image.size(), QSize(240, 240));
    EXPECT_TRUE(near(at(image, {58, 100}, 2), Qt::red, 10));
    EXPECT_TRUE(near(at(image, {62, 100}, 2), Qt::blue, 10));
    EXPECT_TRUE(near(at(image, {2, 60}, 2), Qt::red, 10));
    EXPECT_TRUE(near(at(image, {118, 60}, 2), Qt::blue, 10));
}

TEST(SlideImage, FallbackBackgroundsAtTheirOpacities)
{
    SlideContent content;
    content.textStyle = TextStyle::modern;
    const struct {
        BackgroundKind kind;
        double opacity;
    } cases[] = {{BackgroundKind::systemGray, 1.0}, {BackgroundKind::placeholder, 0.2}, {BackgroundKind::noAsset, 0.3}};
    for (const auto& c : cases) {
        const QImage image = SlidePainter::renderSlideImage(QSizeF(120, 120), 2.0, content, nullptr, c.kind);
        // Well inside the frame a see-through grey also shows the slide's own
        // 33 % shadow beneath it (cast by the grey itself).
        const double o = c.opacity;
        // Source-over blending: the shadow has opacity 0.33 × o and shows through the remaining 1
        // - o. For the placeholder that is 0.2 + 0.8 × 0.066 = 0.2528; under an opaque grey the
        // shadow is hidden and alpha is 1.
        const double alpha = o + (1 - o) * 0.33 * o;
        const QColor probe = at(image, {30, 30}, 2);
        EXPECT_NEAR(probe.alphaF(), alpha, 0.02);
        const QColor gray = SystemColors::systemGray();
        // pixelColor() returns the colour with the alpha divided out. The black shadow adds alpha
        // but no colour, so the grey is darkened by o / alpha, about 0.79 for the placeholder.
        EXPECT_NEAR(probe.red(), gray.red() * o / alpha, 3);
        EXPECT_NEAR(probe.blue(), gray.blue() * o / alpha, 3);
        // Near the edge (but beyond the blur's reach) the same colour, to the bit.
        EXPECT_EQ(at(image, {12, 60}, 2), at(image, {60, 60}, 2));
    }
}

TEST(SlideImage, CornersOutsideTheRoundedOutlineHoldOnlyTheFaintShadow)
{
    SlideContent content;
    content.textStyle = TextStyle::modern;
    QImage photo(100, 100, QImage::Format_RGB32);
    photo.fill(Qt::white);
    const QImage image =
        SlidePainter::renderSlideImage(QSizeF(480, 600), 2.0, content, &photo, BackgroundKind::systemGray);
    ASSERT_EQ(image.size(), QSize(960, 1200));
    const QPointF corners[] = {{0.5, 0.5}, {479.5, 0.5}, {0.5, 599.5}, {479.5, 599.5}};
    for (const QPointF& corner : corners) {
        const QColor c = at(image, corner, 2);
        EXPECT_GT(c.alpha(), 0) << "no shadow";
        EXPECT_LT(c.alpha(), 84) << "more than the 33 % shadow";
        EXPECT_LT(c.red(), 10) << "shadow is black";
    }
    // Just inside the straight edges and the rounded outline: the image itself.
    EXPECT_TRUE(near(at(image, {0.25, 300}, 2), Qt::white, 2));
    EXPECT_TRUE(near(at(image, {240, 599.75}, 2), Qt::white, 2));
    EXPECT_TRUE(near(at(image, {4, 4}, 2), Qt::white, 2));
}

TEST(SlideImage, MainBlockAlwaysSubtitleOnlyWhenNotEmpty)
{
    const QColor box(20, 160, 60);
    SlideContent content;
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = hexFromColor(box);
    content.text = QString(); // still a small box
    content.textPos = QPointF(0.5, 0.3);
    content.subtitlePos = QPointF(0.5, 0.7);

    const QSizeF frame(480, 600);
    QImage image = SlidePainter::renderSlideImage(frame, 1.0, content, nullptr, BackgroundKind::systemGray);
    EXPECT_TRUE(near(at(image, {240, 180}, 1), box));
    EXPECT_TRUE(near(at(image, {240, 420}, 1), SystemColors::systemGray()));

    // A single space isn't empty, so it gets a box: the painter must not trim the subtitle before
    // it decides.
    content.subtitle = QStringLiteral(" ");
    image = SlidePainter::renderSlideImage(frame, 1.0, content, nullptr, BackgroundKind::systemGray);
    EXPECT_TRUE(near(at(image, {240, 420}, 1), box));
}

TEST(SlideImage, PaintingThroughAScaledPainterMatchesTheRenderedImage)
{
    SlideContent content;
    content.text = QStringLiteral("Same\npicture");
    content.subtitle = QStringLiteral("everywhere");
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = hexFromColor(QColor(250, 120, 0));
    const QImage rendered =
        SlidePainter::renderSlideImage(QSizeF(120, 120), 2.0, content, nullptr, BackgroundKind::systemGray);

    // A high-density device: logical points, two pixels each.
    QImage device(300, 300, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2.0);
    device.fill(Qt::transparent);
    {
        QPainter p(&device);
        SlidePainter::paintSlide(p, QRectF(10, 20, 120, 120), content, nullptr, BackgroundKind::systemGray);
    }
    int differing = 0;
    // The frame starts at point (10, 20), which is pixel (20, 40), hence the shift. A rim of 20
    // pixels is skipped on each side, leaving 40,000 compared pixels, of which fewer than 40 may
    // differ.
    for (int y = 20; y < 220; ++y)
        for (int x = 20; x < 220; ++x)
            if (!near(rendered.pixelColor(x, y), device.pixelColor(x + 20, y + 40), 8))
                ++differing;
    EXPECT_LT(differing, 40);
    // Beyond the frame, the shadow alone.
    EXPECT_GT(device.pixelColor(20 + 120, 40 + 240 + 2).alpha(), 0);
    EXPECT_EQ(device.pixelColor(2, 2).alpha(), 0);
}

TEST(SlideImage, ExportFrameOfTikTokDrawsTextAtTheCap)
{
    SlideContent content;
    content.text = QStringLiteral("Big");
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = hexFromColor(Qt::white);
    TextBlock block;
    block.text = content.text;
    block.style = content.textStyle;
    block.containerSize = QSizeF(1080, 1920);
    EXPECT_DOUBLE_EQ(TextBlockPainter::baseFontSize(block.containerSize.width()), 96.0);
    const QRectF line = TextBlockPainter::layout(block).lineRects.at(0);
    const QImage image =
        SlidePainter::renderSlideImage(QSizeF(1080, 1920), 2.0, content, nullptr, BackgroundKind::systemGray);
    ASSERT_EQ(image.size(), QSize(2160, 3840));
    // The white box spans the line height around the centre, then grey begins.
    const double half = line.height() / 2;
    // With one line, the line's centre is the frame's centre (540, 960). The first probe lies 3
    // points inside the box's top left corner, the second 2 points above its top edge.
    EXPECT_TRUE(near(at(image, {540 - line.width() / 2 + 3, 960 - half + 3}, 2), Qt::white, 4));
    EXPECT_TRUE(near(at(image, {540, 960 - half - 2}, 2), SystemColors::systemGray(), 4));
}

TEST(ContinuousCornersShape, CutsOnlyTheCornersAndFallsBackOnSmallRectangles)
{
    const QRectF rect(10, 20, 200, 100);
    const double r = 8;
    const QPainterPath path = ContinuousCorners::roundedRect(rect, r);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_TRUE(path.contains(rect.center()));
    for (QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        // One step towards the centre on both axes, for example (1, 1) from the top left and (-1,
        // -1) from the bottom right. On that diagonal a plain arc of radius r would cross at about
        // 0.29 r, between the cut point at 0.2 r and the filled one at 0.5 r.
        const QPointF inward((corner.x() < rect.center().x() ? 1 : -1), (corner.y() < rect.center().y() ? 1 : -1));
        EXPECT_FALSE(path.contains(corner + inward * (0.2 * r)));
        EXPECT_TRUE(path.contains(corner + inward * (0.5 * r)));
        // The smooth corner starts about 1.53 radii along each edge.
        EXPECT_TRUE(path.contains(corner + QPointF(inward.x() * 1.6 * r, inward.y() * 0.01)));
    }
    // Too small for smooth corners: circular ones of at most half the height.
    const QPainterPath small = ContinuousCorners::roundedRect(QRectF(0, 0, 40, 6), r);
    EXPECT_EQ(small.boundingRect(), QRectF(0, 0, 40, 6));
    EXPECT_TRUE(small.contains(QPointF(20, 3)));
    // With the radius held to 3, half the height, the arc's centre is (3, 3); this point is about
    // 3.8 away from it and so lies outside.
    EXPECT_FALSE(small.contains(QPointF(0.3, 0.3)));
}

TEST(SlideImage, OverSeeThroughGreyTheTextCastsTheSlideShadowToo)
{
    SlideContent content;
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = hexFromColor(Qt::white);
    content.text = QStringLiteral("Box");
    const QSizeF frame(350, 600);
    const QImage image = SlidePainter::renderSlideImage(frame, 2.0, content, nullptr, BackgroundKind::placeholder);
    TextBlock block;
    block.text = content.text;
    block.style = content.textStyle;
    block.containerSize = frame;
    const QRectF box = TextBlockPainter::boxRect(block);
    // Line rectangles are relative to the block's box, so the box's corner moves them into the
    // frame. No magnification is applied, as the block keeps its default scale.
    const QRectF line = TextBlockPainter::layout(block).lineRects.at(0).translated(box.topLeft());

    const QColor far = at(image, {175, 450}, 2);
    // The opaque box casts a stronger shadow than the grey, which adds alpha and lowers the
    // colour: a full 33 % shadow would give 0.2 + 0.8 × 0.33 = 0.464, against 0.2528 far from the
    // text.
    const QColor besideText = at(image, {175, line.bottom() + 1.5}, 2);
    EXPECT_GT(besideText.alpha(), far.alpha() + 6) << "no shadow under the see-through grey next to the box";
    EXPECT_LT(besideText.red(), far.red());
}
