#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SlidePainter.h"
#include "core/rendering/SystemColors.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace fw {
namespace {

// A see-through even fill with an opaque bar and a soft dot on it: the
// shadow varies near them and is even elsewhere.
QImage seeThroughContent()
{
    QImage image(300, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(SystemColors::placeholderGray());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(60.5, 80.25, 120, 30), Qt::white);
    p.setBrush(QColor(255, 255, 255, 128));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(220, 60), 25, 18);
    return image;
}

// The largest channel difference, and where it is.
int largestDifference(const QImage& a, const QImage& b, QPoint* where = nullptr)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                const int d = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                if (d > worst && where)
                    *where = QPoint(x, y);
                worst = std::max(worst, d);
            }
        }
    return worst;
}

TEST(ShadowRegions, ShadowWorkedOutInPiecesEqualsTheWholeToTheByte)
{
    // Small, box and coarse-grid blurs, with and without an offset.
    struct Case {
        double sigma;
        QPointF offset;
    };
    const Case cases[] = {{1.0, QPointF()}, {4.0, QPointF()}, {9.0, QPointF()}, {30.0, QPointF()},
                          {4.0, QPointF(2, -3)}, {30.0, QPointF(5.5, 2.25)}};
    QColor black(Qt::black);
    black.setAlphaF(0.33f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << " offset " << c.offset.x() << "," << c.offset.y());
        QImage whole = seeThroughContent();
        ShadowEffect::castShadow(whole, black, c.sigma, c.offset);
        // Pieces of odd sizes, cutting through the varying parts.
        QImage pieces = seeThroughContent();
        std::vector<QRect> regions;
        for (int y = 0; y < pieces.height(); y += 37)
            for (int x = 0; x < pieces.width(); x += 53)
                regions.push_back(QRect(x, y, 53, 37));
        ShadowEffect::castShadow(pieces, black, c.sigma, c.offset, regions);
        EXPECT_EQ(largestDifference(whole, pieces), 0);
    }
}

TEST(ShadowRegions, EvenFillUnderMeetsTheCastShadowWithoutASeam)
{
    QColor black(Qt::black);
    black.setAlphaF(0.33f);
    QImage whole = seeThroughContent();
    ShadowEffect::castShadow(whole, black, 4.0, QPointF());
    // Cast only near the content and fill the even rest.
    QImage split = seeThroughContent();
    // Cast near the content and along the image's edge (where the even
    // fill ends), then fill the even rest.
    const QRect inner = whole.rect().adjusted(20, 20, -20, -20);
    const QRegion nearContent = QRegion(30, 50, 180, 90) | QRegion(180, 20, 80, 80);
    const QRegion cast = nearContent | (QRegion(whole.rect()) - QRegion(inner));
    ShadowEffect::castShadow(split, black, 4.0, QPointF(), std::vector<QRect>(cast.begin(), cast.end()));
    for (const QRect& r : QRegion(whole.rect()) - cast)
        ShadowEffect::fillUnder(split, black, SystemColors::placeholderGray().alpha(), r);
    QPoint where;
    EXPECT_EQ(largestDifference(whole, split, &where), 0) << "at " << where.x() << "," << where.y();
}

TEST(ShadowRegions, SlideOverSeeThroughGreyHasAContinuousShadow)
{
    // The slide painter works out its shadow in bands and around the text;
    // along every row the alpha of the even grey must not jump anywhere.
    SlideContent content;
    content.text = QStringLiteral("Seams");
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = QStringLiteral("FFFFFF");
    content.textPos = QPointF(0.5, 0.3);
    for (double scale : {2.0, 7.0}) { // 7: the coarse grid of wide blurs
        SCOPED_TRACE(scale);
        const QImage image = SlidePainter::renderSlideImage(QSizeF(120, 120), scale, content, nullptr,
                                                            BackgroundKind::placeholder);
        const int band = int(std::ceil((SlidePainter::cornerRadius + SlidePainter::shadowMargin() + 4) * scale));
        // A row below the text block, from the left edge's band into the even middle.
        const int y = image.height() * 3 / 4;
        int previous = qAlpha(image.pixel(band / 3, y));
        for (int x = band / 3; x < image.width() - band / 3; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            EXPECT_EQ(a, previous) << "at " << x << "," << y;
            previous = a;
        }
    }
}

} // namespace
} // namespace fw

namespace fw {
namespace {

TEST(ShadowBlur, NormalisedBlurKeepsAnEvenAreaAndSpreadsAnEdge)
{
    for (double sigma : {1.0, 5.0}) {
        SCOPED_TRACE(sigma);
        const int w = 160, h = 60;
        std::vector<float> coverage(size_t(w * h), 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                coverage[size_t(y * w + x)] = 0.5f;
        ShadowEffect::blur(coverage.data(), w, h, sigma);
        EXPECT_FLOAT_EQ(coverage[size_t(30 * w + 40)], 0.5f); // deep inside stays
        // Either side of the edge, the two pixels average to half the value.
        EXPECT_NEAR((coverage[size_t(30 * w + w / 2 - 1)] + coverage[size_t(30 * w + w / 2)]) / 2, 0.25f, 0.01f);
        EXPECT_FLOAT_EQ(coverage[size_t(30 * w + w - 40)], 0.0f);
    }
}

} // namespace
} // namespace fw
