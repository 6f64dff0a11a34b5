#include "ImagingFixture.h"

#include <QColor>

namespace fw::test {
namespace {

// A palette PNG (PLTE + tRNS): a half-transparent red left half and an opaque
// blue right half, larger than any tile so every tile size scales it down.
QString writePalettePng(const QTemporaryDir& dir)
{
    QImage image(1000, 700, QImage::Format_Indexed8);
    image.setColorTable({qRgba(255, 0, 0, 128), qRgba(0, 0, 255, 255)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < image.width() / 2 ? 0 : 1);
    const QString path = dir.filePath(QStringLiteral("palette.png"));
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

// One loader, one look: the half-transparent palette entries stay half
// transparent at every size a tile asks for (sheet, library, on 1x and 2x
// screens), not only at sizes the PNG reader happens to scale well.
TEST_F(ImageLoading, PaletteTransparencySurvivesEveryTileSize)
{
    const QString path = writePalettePng(dir);
    for (const QSize fill : {QSize(), QSize(100, 100), QSize(150, 150), QSize(200, 200), QSize(300, 300),
                             QSize(600, 600)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(fill.width()).arg(fill.height()).toStdString());
        const QImage image = ImageLoader::decode(path, fill);
        ASSERT_FALSE(image.isNull());
        if (fill.isValid()) {
            EXPECT_GE(image.height(), fill.height());
            EXPECT_LT(image.height(), 700);
        }
        const QColor left = image.pixelColor(image.width() / 8, image.height() / 2);
        const QColor right = image.pixelColor(image.width() * 7 / 8, image.height() / 2);
        EXPECT_NEAR(left.alpha(), 128, 2);
        EXPECT_GT(left.red(), 240);
        EXPECT_EQ(right.alpha(), 255);
        EXPECT_GT(right.blue(), 240);
    }
}

} // namespace fw::test
