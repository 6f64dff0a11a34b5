/*
 * Checks text blocks at two levels: the numbers TextBlockPainter gives for lines, fonts, layout
 * and box, and the pixels of a block painted on an even canvas. The pixel tests share one path:
 * block() builds the input, paintBlock() draws it and placedLine() finds a line on the canvas to
 * sample, with the same pixel scale for drawing and sampling. Because the canvas colour is known,
 * a changed pixel must come from the block. The font tests need Dosis, Inter and JetBrains Mono to
 * resolve on the machine.
 */
#include "core/rendering/EmojiRuns.h"
#include "core/rendering/TextBlockPainter.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// Paints one block on a canvas of W × H points filled with `background`, at
// `pixelScale` pixels per point.
QImage paintBlock(const TextBlock& block, QColor background, double pixelScale = 2.0)
{
    QImage image(qRound(block.containerSize.width() * pixelScale), qRound(block.containerSize.height() * pixelScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.scale(pixelScale, pixelScale);
    TextBlockPainter::paint(p, block);
    return image;
}

QColor pixelAt(const QImage& image, QPointF points, double pixelScale = 2.0)
{
    return image.pixelColor(static_cast<int>(points.x() * pixelScale), static_cast<int>(points.y() * pixelScale));
}

// The rectangle of line `index` in container points.
QRectF placedLine(const TextBlock& block, int index)
{
    const auto layout = TextBlockPainter::layout(block);
    const QRectF box = TextBlockPainter::boxRect(block);
    const QRectF r = layout.lineRects.at(static_cast<size_t>(index));
    // boxRect() already includes the block's magnification, while the line rectangles are in the
    // box's natural size, so both their offset and their size are scaled here. In a 360-point box
    // at scale 2, a line centred at 180 lands 360 from the left of the 720-point box, still its
    // centre.
    return QRectF(box.topLeft() + r.topLeft() * block.scale, r.size() * block.scale);
}

TextBlock block(const QString& text, TextStyle style, QColor boxColor, bool isSubtitle = false)
{
    TextBlock b;
    b.text = text;
    b.style = style;
    b.isSubtitle = isSubtitle;
    // A width of 350 gives a base font size of exactly 32. Position and scale keep their defaults;
    // tests that need others set them afterwards.
    b.containerSize = QSizeF(350, 400);
    b.boxColor = boxColor;
    return b;
}

bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(TextBlockLines, SplitsAtEveryNewlineCharacterAndShowsEmptyPiecesAsSpaces)
{
    // A carriage return and a line feed break separately, so the pair leaves an empty piece
    // between them, and a break at the end opens one more line. Spaces and markup pass through as
    // typed.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {" "}},
        {"one", {"one"}},
        {"a\r\nb", {"a", " ", "b"}},
        {"last\n", {"last", " "}},
        {QString("a") + QChar(0x0085) + "b" + QChar(0x2028) + "c" + QChar(0x2029) + "d", {"a", "b", "c", "d"}},
        {"\n\n", {" ", " ", " "}},
        {"  keep  spaces <b>", {"  keep  spaces <b>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBlockPainter::lines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextBlockSize, BaseSizeFollowsTheContainerWidthWithinItsBounds)
{
    // The size is width × 32 / 350, held between 3.2 and 96. The cap is reached exactly at 1050,
    // so 1080, which would give 98.7, stays at 96; a width of 10 would give 0.91 and is raised to
    // 3.2.
    EXPECT_NEAR(TextBlockPainter::baseFontSize(120), 10.9714, 1e-3);
    EXPECT_DOUBLE_EQ(TextBlockPainter::baseFontSize(350), 32.0);
    EXPECT_DOUBLE_EQ(TextBlockPainter::baseFontSize(1080), 96.0);
    EXPECT_DOUBLE_EQ(TextBlockPainter::baseFontSize(1050), 96.0);
    EXPECT_DOUBLE_EQ(TextBlockPainter::baseFontSize(10), 3.2);
    EXPECT_NEAR(TextBlockPainter::baseFontSize(67.5), 6.1714, 1e-3);
}

TEST(TextBlockSize, EachStyleHasItsFontFamilyWeightAndSize)
{
    // The sizes are factors of the base size 32: 1 for classic and neon, 0.9 for boxed, 1.1 for
    // modern.
    const struct {
        TextStyle style;
        QString family;
        int weight;
        double size;
    } cases[] = {
        {TextStyle::classic, "Dosis", QFont::ExtraBold, 32.0},
        {TextStyle::boxed, "Inter", QFont::Bold, 28.8},
        {TextStyle::modern, "Inter", QFont::Black, 35.2},
        {TextStyle::neon, "JetBrains Mono", QFont::Bold, 32.0},
    };
    for (const auto& c : cases) {
        const QFont font = TextBlockPainter::lineFont(c.style, TextBlockPainter::baseFontSize(350));
        EXPECT_NEAR(font.pointSizeF(), c.size, 1e-9);
        // QFont holds what was asked for; QFontInfo tells what the system matched, so a missing
        // font shows up here and not as a silent replacement.
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), c.family) << "font not installed or not resolved";
        EXPECT_EQ(info.weight(), c.weight) << c.family.toStdString();
    }
}

TEST(TextBlockSize, LettersTheStyleFontLacksComeFromTheHeavySystemFont)
{
    // Dosis has no Cyrillic: those letters fall back to Inter at the same
    // weight, not to whatever sans-serif the machine happens to have.
    QTextLayout layout(QStringLiteral("Жж"), TextBlockPainter::lineFont(TextStyle::classic, 32));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        EXPECT_EQ(run.rawFont().familyName().toStdString(), "Inter");
        EXPECT_EQ(run.rawFont().weight(), QFont::ExtraBold);
    }
}

TEST(TextBlockColors, BoxedTextIsBlackOnLightBoxesAndWhiteOnDarkOnes)
{
    // Grey 128 and grey 127 pin the two sides of the switch between black and white text. An
    // invalid colour counts as light.
    const struct {
        QColor box;
        QColor text;
    } cases[] = {
        {Qt::white, Qt::black},       {Qt::black, Qt::white},           {QColor(128, 128, 128), Qt::black},
        {QColor(127, 127, 127), Qt::white}, {QColor(255, 255, 0), Qt::black}, {QColor(), Qt::black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBlockPainter::lineTextColor(TextStyle::boxed, c.box), c.text) << c.box.name().toStdString();
    EXPECT_EQ(TextBlockPainter::lineTextColor(TextStyle::classic, Qt::white), QColor(Qt::white));
}

TEST(TextBlockPixels, BoxedLineIsBackedByTheBoxColourWithBlackTextOnAWhiteBox)
{
    const QColor box(255, 220, 0); // light: black text
    // The stems of an H cross the line's centre, so the horizontal scan below is sure to meet
    // black ink. The 16 points by which other tests reduce a line's width are its padding, so a
    // probe 4 points from the left lies before the first letter.
    const TextBlock b = block("HHHH", TextStyle::boxed, box);
    const QImage image = paintBlock(b, Qt::white);
    const QRectF line = placedLine(b, 0);

    // The left padding, vertically centred, is the box colour; beyond the rounded
    // rectangle lies the untouched canvas.
    EXPECT_TRUE(near(pixelAt(image, QPointF(line.left() + 4, line.center().y())), box));
    EXPECT_TRUE(near(pixelAt(image, QPointF(line.left() - 3, line.center().y())), Qt::white));
    EXPECT_TRUE(near(pixelAt(image, QPointF(line.left() + 0.6, line.top() + 0.6)), Qt::white, 40))
        << "corner not rounded";

    int black = 0;
    for (double x = line.left(); x < line.right(); x += 0.5)
        if (near(pixelAt(image, QPointF(x, line.center().y())), Qt::black, 30))
            ++black;
    EXPECT_GT(black, 10);
}

TEST(TextBlockPixels, EmptyBoxedTextIsOneSmallBox)
{
    const QColor box(30, 90, 200);
    const TextBlock b = block(QString(), TextStyle::boxed, box);
    const auto layout = TextBlockPainter::layout(b);
    ASSERT_EQ(layout.lineRects.size(), 1u);
    const QRectF line = placedLine(b, 0);
    // Empty text is laid out as a single space, so the line is its 16 points of padding plus that
    // space.
    EXPECT_LT(line.width(), 30.0);
    EXPECT_GT(line.width(), 16.0);

    const QImage image = paintBlock(b, Qt::white);
    EXPECT_TRUE(near(pixelAt(image, line.center()), box));
    EXPECT_TRUE(near(pixelAt(image, line.center() + QPointF(line.width(), 0)), Qt::white));
    EXPECT_TRUE(near(pixelAt(image, line.center() + QPointF(0, line.height())), Qt::white));
}

TEST(TextBlockPixels, ClassicOutlineTakesTheBoxColourAndVanishesWhenItIsClear)
{
    const QColor grey(128, 128, 128);
    auto bluePixels = [&](const QColor& boxColor) {
        const TextBlock b = block("IIII", TextStyle::classic, boxColor);
        const QImage image = paintBlock(b, grey);
        const QRectF line = placedLine(b, 0);
        int blue = 0;
        int white = 0;
        // Quarter-point steps at 2 pixels per point sample each pixel twice, so the counts are
        // samples: more than 8 means more than 4 pixels.
        for (double x = line.left(); x < line.right(); x += 0.25) {
            const QColor c = pixelAt(image, QPointF(x, line.center().y()));
            if (c.blue() - c.red() > 80)
                ++blue;
            if (near(c, Qt::white, 10))
                ++white;
        }
        // Checked in each call, so a blue count of zero can't come from a scan that missed the
        // letters.
        EXPECT_GT(white, 4);
        return blue;
    };
    EXPECT_GT(bluePixels(QColor(0, 0, 255)), 8);
    EXPECT_EQ(bluePixels(Qt::transparent), 0);
}

TEST(TextBlockPixels, EachStyleCastsItsShadowsOnBothSidesOfAGlyph)
{
    // One vertical stem on grey, probed just beside both of its edges: the
    // hard outline, the black glow, the purple glow or nothing.
    const QColor grey(128, 128, 128);
    const double scale = 4.0;
    const struct {
        TextStyle style;
        QColor boxColor;
        double distance; // points outside the stem
        // std::function lets one table hold both plain lambdas and those that capture grey. A glow
        // is judged against the canvas value 128: black lowers the channels together, purple
        // leaves green behind red and blue.
        std::function<bool(const QColor&)> expected;
        const char* what;
    } cases[] = {
        {TextStyle::classic, QColor(0, 0, 255), 0.5,
         [](const QColor& c) { return c.blue() > 200 && c.red() < 40 && c.green() < 40; }, "blue outline"},
        {TextStyle::classic, Qt::transparent, 0.5, [&](const QColor& c) { return near(c, grey, 2); }, "no outline"},
        {TextStyle::boxed, Qt::transparent, 0.5, [&](const QColor& c) { return near(c, grey, 2); }, "no shadow"},
        {TextStyle::modern, Qt::transparent, 2.0,
         [](const QColor& c) { return c.green() < 115 && std::abs(c.red() - c.blue()) < 4; }, "black glow"},
        {TextStyle::neon, Qt::transparent, 2.0,
         [](const QColor& c) { return c.red() > c.green() + 8 && c.blue() > c.green() + 20; }, "purple glow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextBlock b = block(QStringLiteral("I"), c.style, c.boxColor);
        const QImage image = paintBlock(b, grey, scale);
        const int y = static_cast<int>(placedLine(b, 0).center().y() * scale);
        // The first and last near-white pixels of the row bound the stem; -1 stands for none
        // found, which must stop the test before the offsets below are used.
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), Qt::white, 12)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        ASSERT_GE(left, 0) << "no white stem";
        const int d = static_cast<int>(std::ceil(c.distance * scale));
        const QColor l = image.pixelColor(left - d, y);
        const QColor r = image.pixelColor(right + d, y);
        EXPECT_TRUE(c.expected(l)) << l.name().toStdString();
        EXPECT_TRUE(c.expected(r)) << r.name().toStdString();
        // Beyond the reach of every shadow the canvas is untouched.
        EXPECT_TRUE(near(image.pixelColor(left - static_cast<int>(45 * scale), y), grey, 1));
    }
}

TEST(TextBlockPixels, DarkBackingOnModernAndNeonSubtitlesOnly)
{
    const struct {
        TextStyle style;
        bool isSubtitle;
        bool backed;
    } cases[] = {
        {TextStyle::modern, true, true},  {TextStyle::neon, true, true},      {TextStyle::modern, false, false},
        {TextStyle::neon, false, false},  {TextStyle::classic, true, false},
    };
    for (const auto& c : cases) {
        const TextBlock b = block("Line one\n", c.style, Qt::transparent, c.isSubtitle);
        const QImage image = paintBlock(b, Qt::white);
        // The blank second line holds no glyph: its middle shows the backing or the canvas.
        const QRectF blank = placedLine(b, 1);
        const QColor probe = pixelAt(image, QPointF(blank.left() + 5, blank.center().y()));
        // An unbacked line may still be dimmed by the glow of the line above, so its limit is 150
        // and not the full 255 of the canvas; the dark backing must bring green below 140.
        if (c.backed)
            EXPECT_LT(probe.green(), 140) << static_cast<int>(c.style);
        else
            EXPECT_GT(probe.green(), 150) << static_cast<int>(c.style);
    }
}

TEST(TextBlockPixels, EmojiRenderInColourAndCastTheOutline)
{
    auto count = [](const QColor& boxColor, auto&& wanted) {
        const TextBlock b = block(QString::fromUtf8("\xF0\x9F\x98\x80"), TextStyle::classic, boxColor);
        const QImage image = paintBlock(b, QColor(40, 40, 40));
        const QRectF line = placedLine(b, 0);
        int n = 0;
        for (double y = line.top(); y < line.bottom(); y += 0.5)
            for (double x = line.left(); x < line.right(); x += 0.5)
                if (wanted(pixelAt(image, QPointF(x, y))))
                    ++n;
        return n;
    };
    const auto yellow = [](const QColor& c) { return c.red() > 180 && c.green() > 120 && c.blue() < 90; };
    const auto blue = [](const QColor& c) { return c.blue() - c.red() > 80 && c.blue() - c.green() > 80; };
    EXPECT_GT(count(Qt::transparent, yellow), 40);
    // With a clear box colour no blue appears, so the blue counted next must be the outline and
    // not part of the emoji.
    EXPECT_EQ(count(Qt::transparent, blue), 0);
    // The emoji casts the classic outline in the box colour around its edge.
    EXPECT_GT(count(QColor(0, 0, 255), blue), 20);
}

TEST(TextBlockPlacement, BoxIsNineTenthsWideCentredAtThePositionAndMagnifiedAboutItsCentre)
{
    TextBlock b = block("Hi\nthere", TextStyle::boxed, Qt::red);
    b.containerSize = QSizeF(400, 800);
    // The centre is the position times the container, (0.25 × 400, 0.75 × 800) = (100, 600), and
    // the width is 0.9 × 400 = 360.
    b.position = QPointF(0.25, 0.75);
    const QRectF box = TextBlockPainter::boxRect(b);
    EXPECT_NEAR(box.width(), 360.0, 1e-9);
    EXPECT_NEAR(box.center().x(), 100.0, 1e-9);
    EXPECT_NEAR(box.center().y(), 600.0, 1e-9);

    // Two lines overlap by one point.
    const auto layout = TextBlockPainter::layout(b);
    ASSERT_EQ(layout.lineRects.size(), 2u);
    EXPECT_NEAR(layout.lineRects[1].top(), layout.lineRects[0].bottom() - 1.0, 1e-9);
    EXPECT_NEAR(layout.boxSize.height(), layout.lineRects[1].bottom(), 1e-9);
    // 180 is half of 360: line rectangles are measured from the box's own corner, not from the
    // container.
    EXPECT_NEAR(layout.lineRects[0].center().x(), 180.0, 1e-9);

    b.scale = 2.0;
    const QRectF big = TextBlockPainter::boxRect(b);
    EXPECT_NEAR(big.width(), 720.0, 1e-9);
    EXPECT_NEAR(big.height(), 2 * box.height(), 1e-9);
    EXPECT_EQ(big.center(), box.center());

    // A gesture in progress scales and moves on top of that.
    const QRectF live = TextBlockPainter::boxRect(b, 0.5, QPointF(10, -20));
    // The gesture's 0.5 multiplies the block's 2, giving 360 again, and its offset is added to the
    // centre unscaled: 100 + 10 and 600 - 20.
    EXPECT_NEAR(live.width(), 360.0, 1e-9);
    EXPECT_NEAR(live.center().x(), 110.0, 1e-9);
    EXPECT_NEAR(live.center().y(), 580.0, 1e-9);

    // The magnified backing covers points the natural one does not reach.
    const QImage image = paintBlock(b, Qt::white, 1.0);
    const QRectF line = placedLine(b, 0);
    EXPECT_TRUE(near(pixelAt(image, QPointF(line.left() + 6, line.top() + line.height() / 2), 1.0), Qt::red));
}

TEST(TextBlockPlacement, TextMetricsScaleExactlyWithTheBaseSize)
{
    // Whole-pixel rounding in font engines must not change a block's
    // proportions between a small thumbnail and the export.
    for (TextStyle style : TextStyles::allCases) {
        TextBlock small = block("Morning routine\nthat works", style, Qt::white);
        small.containerSize = QSizeF(67.5, 120);
        TextBlock large = small;
        // At 1050 the base size just reaches its cap of 96, so the two sizes still stand in the
        // ratio of the widths, 1050 / 67.5 = 15.56. In a wider container the text would stop
        // growing with the width.
        large.containerSize = QSizeF(1050, 1866);
        const auto a = TextBlockPainter::layout(small);
        const auto b = TextBlockPainter::layout(large);
        const double ratio = TextBlockPainter::baseFontSize(1050) / TextBlockPainter::baseFontSize(67.5);
        for (size_t i = 0; i < a.lineRects.size(); ++i) {
            // The padding of 16 points across and 4 down is the same at both sizes, so it is taken
            // off before the ratio is formed.
            EXPECT_NEAR((b.lineRects[i].width() - 16) / (a.lineRects[i].width() - 16), ratio, 1e-6);
            EXPECT_NEAR((b.lineRects[i].height() - 4) / (a.lineRects[i].height() - 4), ratio, 1e-6);
        }
    }
}

TEST(TextBlockEmoji, EmojiClustersGoToTheColourFontEvenWhereTheTextFontHasAGlyph)
{
    // A symbol shown as text by default, such as the heart, becomes emoji with variation selector
    // 16, and a default emoji such as the hot beverage becomes text with selector 15. Sparkles
    // need no selector; a keycap, a skin tone or a flag makes one cluster out of several
    // characters.
    const struct {
        const char* text;
        bool emoji;
    } clusters[] = {
        {"a", false},
        {"\xE2\x9D\xA4", false},                            // heart, text by default
        {"\xE2\x9D\xA4\xEF\xB8\x8F", true},                 // heart + VS16
        {"\xE2\x9C\xA8", true},                             // sparkles
        {"\xE2\x98\x95\xEF\xB8\x8E", false},                // hot beverage + VS15
        {"1\xEF\xB8\x8F\xE2\x83\xA3", true},                // keycap one
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true},         // thumbs up, skin tone
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", true},         // flag
        {"\xE2\x98\x85", false},                            // black star
    };
    for (const auto& c : clusters)
        EXPECT_EQ(EmojiRuns::isEmoji(QString::fromUtf8(c.text)), c.emoji) << c.text;

    // Emoji runs, without the selector that would split them across fonts.
    const auto shaped = EmojiRuns::shape(QString::fromUtf8("a\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x9C\xA8 b\xE2\x9D\xA4 1\xEF\xB8\x8F\xE2\x83\xA3"));
    EXPECT_EQ(shaped.text, QString::fromUtf8("a\xE2\x9D\xA4\xE2\x9C\xA8 b\xE2\x9D\xA4 1\xE2\x83\xA3"));
    // Indexes count UTF-16 units in the shortened text: a 0, heart 1, sparkles 2, space 3, b 4,
    // heart 5, space 6, digit 7, keycap mark 8. The neighbours at 1 and 2 share a run, the keycap
    // is 7 and 8, and the heart at 5, which had no selector, stays with the text font.
    ASSERT_EQ(shaped.formats.size(), 2);
    EXPECT_EQ(shaped.formats[0].start, 1);
    EXPECT_EQ(shaped.formats[0].length, 2);
    EXPECT_EQ(shaped.formats[1].start, 7);
    EXPECT_EQ(shaped.formats[1].length, 2);

    // Inter has a plain heart; with VS16 the red one is drawn.
    const TextBlock b = block(QString::fromUtf8("\xE2\x9D\xA4\xEF\xB8\x8F"), TextStyle::boxed, Qt::white);
    const QImage image = paintBlock(b, Qt::white);
    const QRectF line = placedLine(b, 0);
    // Box and canvas are white and the boxed text would be black, so red can come only from the
    // colour glyph.
    int red = 0;
    for (double y = line.top(); y < line.bottom(); y += 0.5)
        for (double x = line.left(); x < line.right(); x += 0.5) {
            const QColor c = pixelAt(image, QPointF(x, y));
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++red;
        }
    EXPECT_GT(red, 40);
}

TEST(TextBlockEmoji, JoinedSequencesAndKeycapsAreOneGlyphWide)
{
    // Takes off the 16 points of padding; left in, they would bring the widths closer together and
    // blunt the comparison.
    auto width = [](const char* text) {
        return TextBlockPainter::layout(block(QString::fromUtf8(text), TextStyle::boxed, Qt::white)).lineRects[0].width() -
               16.0;
    };
    const double one = width("\xF0\x9F\x91\xA8"); // man
    // Man, woman and girl drawn apart would be about three glyphs wide; joined they must stay
    // within 1.3.
    EXPECT_LT(width("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"), 1.3 * one);
    EXPECT_LT(width("\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88"), 1.3 * one); // rainbow flag
    EXPECT_LT(width("1\xEF\xB8\x8F\xE2\x83\xA3"), 1.3 * one);                                 // keycap one
}
