#include "core/imaging/ImageLoader.h"
#include "core/imaging/ImagingFixture.h"
#include "core/imaging/LoadedImage.h"
#include "support/AllocationLimit.h"

#include <png.h>

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using namespace fw;
using namespace fw::test;

namespace {

// Four quadrants, red, green, blue, yellow (clockwise from top-left), with a
// half-transparent stripe down the middle when `alpha`.
QImage quadrants(int w, int h, bool alpha)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::blue);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::yellow);
    if (alpha) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(w / 2 - 40, 0, 80, h, QColor(255, 255, 255, 128));
    }
    return image;
}

// Qt writes no interlaced PNG: libpng writes both kinds.
bool writeWithLibpng(const QString& path, const QImage& source, bool interlaced)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.constScanLine(y));
    volatile bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                     alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

} // namespace

TEST_F(ImageLoading, PngBeyondTheMemoryLimitIsReadInBandsAtTheSizeWanted)
{
    // 1600 x 1200 is 7.3 MB decoded, past a 1 MB limit; plain and interlaced,
    // with and without alpha.
    for (bool interlaced : {false, true})
        for (bool alpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << (interlaced ? "interlaced" : "plain") << (alpha ? " alpha" : ""));
            const QString path = dir.filePath(QStringLiteral("big%1%2.png").arg(interlaced).arg(alpha));
            ASSERT_TRUE(writeWithLibpng(path, quadrants(1600, 1200, alpha), interlaced));
            const AllocationLimit limit(1);
            const QImage tile = ImageLoader::decode(path, QSize(150, 150));
            ASSERT_FALSE(tile.isNull()) << "a readable image must never give the placeholder";
            EXPECT_EQ(tile.size(), QSize(200, 150));
            EXPECT_EQ(tile.pixelColor(20, 20), QColor(Qt::red));
            EXPECT_EQ(tile.pixelColor(180, 20), QColor(Qt::green));
            EXPECT_EQ(tile.pixelColor(180, 130), QColor(Qt::blue));
            EXPECT_EQ(tile.pixelColor(20, 130), QColor(Qt::yellow));
            if (alpha) {
                EXPECT_TRUE(tile.hasAlphaChannel());
                EXPECT_NEAR(tile.pixelColor(100, 75).alpha(), 128, 1);
            }
            // Cropped to the frame's proportions, as the export reads it.
            QImage crop;
            ASSERT_TRUE(ImageLoader::readToFill(path, QSize(120, 120), true, crop));
            EXPECT_EQ(crop.height(), 120);
            EXPECT_GE(crop.width(), 120); // a pixel to spare on each side at most
            EXPECT_LE(crop.width(), 122);
            EXPECT_EQ(crop.pixelColor(5, 5), QColor(Qt::red));
            EXPECT_EQ(crop.pixelColor(114, 114), QColor(Qt::blue));
        }
}

TEST_F(ImageLoading, TallJpegBeyondTheLimitIsReadAtTheCropItsFrameShows)
{
    // A long screenshot: at full width it exceeds the limit, and a frame as
    // wide as the file needs that width; only the middle band is read.
    QImage shot(400, 3000, QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter(&shot).fillRect(0, 1300, 400, 400, QColor(0, 0, 200));
    const QString path = dir.filePath(QStringLiteral("tall.jpg"));
    ASSERT_TRUE(shot.save(path, "jpeg", 95));
    const AllocationLimit limit(1); // the whole file is 4.6 MB decoded
    QImage band;
    ASSERT_TRUE(ImageLoader::readToFill(path, QSize(400, 400), true, band));
    EXPECT_LE(band.height(), 404);
    EXPECT_GE(band.width(), 400);
    const QColor middle = band.pixelColor(band.width() / 2, band.height() / 2);
    EXPECT_LT(middle.red(), 30);
    EXPECT_GT(middle.blue(), 170);
    // A view asking for more than the budget gets it scaled into the budget.
    const QImage view = ImageLoader::decode(path, QSize(400, 400));
    ASSERT_FALSE(view.isNull());
    EXPECT_LE(view.sizeInBytes(), qint64(1024) * 1024);
}

TEST_F(ImageLoading, LoadedImageShowsAPngBeyondTheLimit)
{
    const QString path = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(quadrants(1600, 1200, false).save(path));
    const AllocationLimit limit(1);
    LoadedImage image(nullptr, &loader);
    image.setSource(path, QSize(150, 150));
    ASSERT_TRUE(waitUntil([&] { return image.phase() != LoadedImage::Phase::empty; }, 20000));
    EXPECT_EQ(image.phase(), LoadedImage::Phase::success);
    EXPECT_EQ(image.image().pixelColor(20, 20), QColor(Qt::red));
}

TEST_F(ImageLoading, JpegCropReadsTheSamePixelsAsTheWholeImage)
{
    // A photo-like JPEG whose crop starts and ends inside 16-pixel blocks.
    QImage photo(403, 301, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(path, "jpeg", 92));
    const QImage whole = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(whole.isNull());
    // A 1:1 fill of a landscape: the centred square, a pixel to spare each side.
    QImage crop;
    ASSERT_TRUE(ImageLoader::readToFill(path, QSize(301, 301), true, crop));
    ASSERT_EQ(crop.height(), 301);
    const int left = (403 - crop.width()) / 2;
    int worst = 0;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x) {
            const QRgb a = crop.pixel(x, y), b = whole.pixel(left + x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
}
