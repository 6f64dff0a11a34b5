#include "core/imaging/PngEncoder.h"

#include <png.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Photo-like: a smooth gradient with grain. Flat: a few solid fills.
QImage content(int w, int h, bool photo, quint32 seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    if (photo) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int n = int(rng.generate() % 17) - 8;
                line[x] = qRgb(std::clamp(30 + 200 * x / std::max(1, w) + n, 0, 255),
                               std::clamp(90 + 100 * y / std::max(1, h) + n, 0, 255), std::clamp(128 + n, 0, 255));
            }
        }
    } else {
        image.fill(QColor(142, 142, 147));
        QPainter p(&image);
        p.fillRect(QRect(w / 4, h / 4, std::max(1, w / 2), std::max(1, h / 2)), QColor(230, 20, 60));
    }
    return image;
}

// See-through like a slide: rounded corners cut out, a faint shadow and a
// half-transparent band, premultiplied as the painter draws them.
QImage seeThrough(const QImage& opaque)
{
    QImage image = opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QPainterPath keep;
    keep.addRoundedRect(QRectF(image.rect()), std::min(image.width(), image.height()) / 4.0,
                        std::min(image.width(), image.height()) / 4.0);
    p.fillPath(keep, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    p.fillRect(image.rect(), QColor(0, 0, 0, 40));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(0, image.height() / 2, image.width(), std::max(1, image.height() / 8)), QColor(255, 255, 255, 90));
    p.end();
    // However small the image, its first pixel is a corner's faint shadow.
    image.setPixel(0, 0, qPremultiply(qRgba(10, 20, 30, 33)));
    return image;
}

// Decodes with libpng's own reader, to straight 0xAARRGGBB.
QImage decodeWithLibpng(const QByteArray& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(), size_t(png.size())))
        return QImage();
    image.format = PNG_FORMAT_BGRA;
    QImage out(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (!png_image_finish_read(&image, nullptr, out.bits(), png_int_32(out.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return QImage();
    }
    return out;
}

QImage decodeWithQt(const QByteArray& png)
{
    QByteArray copy = png;
    QBuffer buffer(&copy);
    return QImageReader(&buffer, "png").read();
}

int mismatches(const QImage& expected, const QImage& actual)
{
    if (expected.size() != actual.size())
        return -1;
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(PngRoundTrip, QtAndLibpngDecodeEveryFilePixelExact)
{
    const QSize sizes[] = {{1, 1}, {2, 3}, {7, 1}, {1, 9}, {31, 17}, {64, 64}, {255, 3}, {240, 240}, {961, 13}, {960, 1200}};
    fw::PngEncoder encoder; // buffers reused across sizes
    quint32 seed = 1;
    for (const QSize size : sizes)
        for (bool photo : {true, false})
            for (bool transparent : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << (photo ? " photo" : " flat")
                                                << (transparent ? " see-through" : " opaque"));
                const QImage opaque = content(size.width(), size.height(), photo, seed++);
                const QImage source = transparent ? seeThrough(opaque) : opaque;
                QByteArray png;
                ASSERT_TRUE(encoder.encode(source, png));
                // Colour type: RGBA exactly when a pixel is see-through.
                EXPECT_EQ(png[25], char(transparent ? 6 : 2));
                // Straight colour is what the file holds: both readers give it back exactly.
                EXPECT_EQ(mismatches(source, decodeWithLibpng(png)), 0);
                EXPECT_EQ(mismatches(source, decodeWithQt(png)), 0);
            }
}

TEST(PngRoundTrip, FilesStayWithinOnePointThreeTimesLibpngsOwnSize)
{
    // A photo-like slide compresses to no more than 1.3 times what libpng's
    // own writer (zlib at its default level) makes of the same pixels.
    const QImage source = seeThrough(content(960, 1200, true, 99));
    fw::PngEncoder encoder;
    const QByteArray ours = encoder.encode(source);
    ASSERT_FALSE(ours.isEmpty());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(source.width());
    image.height = png_uint_32(source.height());
    image.format = PNG_FORMAT_BGRA;
    const QImage straight = source.convertToFormat(QImage::Format_ARGB32);
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, straight.constBits(),
                                          png_int_32(straight.bytesPerLine()), nullptr));
    EXPECT_LE(double(ours.size()), 1.3 * double(size));
}

} // namespace
