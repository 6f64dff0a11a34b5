#include "core/imaging/PngEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

// Noise with structure: random pixels over a gradient, so both the filter
// and the compressor see varied data.
QImage noisyImage(int w, int h, QImage::Format format, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const quint32 r = rng.generate();
            image.setPixel(x, y, qRgba(int((x * 255) / qMax(1, w - 1)) ^ int(r & 0x0F), int((r >> 8) & 0xFF),
                                       int((y * 255) / qMax(1, h - 1)), int((r >> 24) | 0x80)));
        }
    return image.convertToFormat(format);
}

QImage decode(const QByteArray& png)
{
    QByteArray copy = png;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

TEST(PngEncoder, DecodesPixelExactForEveryInputFormatAndSize)
{
    struct Case {
        int w, h;
        QImage::Format format;
    };
    const Case cases[] = {
        {1, 1, QImage::Format_RGB32},
        {3, 7, QImage::Format_RGB32},
        {17, 5, QImage::Format_ARGB32_Premultiplied},
        {33, 31, QImage::Format_RGB888},     // rows not 4-byte aligned in the source
        {64, 2, QImage::Format_ARGB32},      // converted before filtering
        {5, 9, QImage::Format_Grayscale8},   // converted before filtering
        {241, 239, QImage::Format_RGB32},
    };
    fw::PngEncoder encoder; // one encoder for all: buffers are reused across sizes
    quint32 seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << int(c.format));
        const QImage source = noisyImage(c.w, c.h, c.format, seed++);
        QByteArray png;
        ASSERT_TRUE(encoder.encode(source, png));
        const QImage decoded = decode(png);
        ASSERT_FALSE(decoded.isNull());
        ASSERT_EQ(decoded.size(), source.size());
        // Alpha is written exactly when the source has see-through pixels.
        EXPECT_EQ(decoded.hasAlphaChannel(), source.hasAlphaChannel());
        // Compared premultiplied: that is what the slide painter draws, and
        // straight sources convert to it the same way on both sides.
        const QImage expected = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage actual = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int mismatches = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (expected.pixel(x, y) != actual.pixel(x, y))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(PngEncoder, KeepsAlphaOnlyWhenAPixelNeedsIt)
{
    fw::PngEncoder encoder;
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 200, 30));
    EXPECT_EQ(encoder.encode(image)[25], char(2)) << "an opaque image with an alpha channel stays RGB";
    image.setPixelColor(0, 0, QColor(0, 0, 0, 20)); // a rounded corner's faint shadow
    const QByteArray png = encoder.encode(image);
    EXPECT_EQ(png[25], char(6));
    const QImage decoded = decode(png);
    EXPECT_EQ(decoded.pixelColor(0, 0), QColor(0, 0, 0, 20));
    EXPECT_EQ(decoded.pixelColor(7, 7), QColor(10, 200, 30));
}

TEST(PngEncoder, WritesValidChunksWithPixelSize)
{
    QImage image = noisyImage(40, 30, QImage::Format_RGB32, 7);
    image.setDevicePixelRatio(2.0); // the file holds pixels, not points
    fw::PngEncoder encoder;
    const QByteArray png = encoder.encode(image);
    ASSERT_GT(png.size(), 8 + 25 + 12 + 12);
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    const auto u32 = [&](int at) {
        return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
               (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    };
    EXPECT_EQ(u32(16), 40u);
    EXPECT_EQ(u32(20), 30u);
    EXPECT_EQ(png[24], char(8)); // bit depth
    EXPECT_EQ(png[25], char(2)); // RGB: the image is opaque
    EXPECT_EQ(png.right(12), QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12));

    // Walk the chunks and check each CRC with zlib's independent implementation.
    QList<QByteArray> types;
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(u32(at));
        ASSERT_LE(at + 12 + length, png.size());
        types << png.mid(at + 4, 4);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + at + 4), uInt(4 + length)));
        EXPECT_EQ(u32(at + 8 + length), crc) << png.mid(at + 4, 4).constData();
        at += 12 + length;
    }
    EXPECT_EQ(types, (QList<QByteArray>{"IHDR", "IDAT", "IEND"}));

    EXPECT_TRUE(encoder.encode(QImage()).isEmpty());
}

} // namespace

namespace {

TEST(PngEncoder, TheSameImageGivesTheSameBytesWhateverCameBefore)
{
    // Files must not depend on which thread's encoder wrote them, nor on
    // what it wrote before.
    const QImage a = noisyImage(700, 500, QImage::Format_ARGB32_Premultiplied, 11);
    const QImage b = noisyImage(900, 640, QImage::Format_RGB32, 12);
    fw::PngEncoder fresh;
    const QByteArray first = fresh.encode(a);
    fw::PngEncoder used;
    used.encode(b);
    used.encode(a.copy(0, 0, 300, 200));
    EXPECT_TRUE(used.encode(a) == first);
    EXPECT_TRUE(fw::PngEncoder().encode(a) == first);
}

TEST(PngEncoder, ManyThreadsWithReusedBuffersWriteTheSameBytes)
{
    // The export encodes on every core, each thread reusing its encoder and
    // output array across slides of different sizes and channel counts.
    const std::vector<QImage> images = {
        noisyImage(540, 960, QImage::Format_ARGB32_Premultiplied, 21), // see-through: RGBA
        noisyImage(1080, 1080, QImage::Format_RGB32, 22),               // opaque: RGB
        noisyImage(333, 777, QImage::Format_ARGB32, 23),                // odd row length
    };
    std::vector<QByteArray> expected;
    for (const QImage& image : images)
        expected.push_back(fw::PngEncoder().encode(image));
    constexpr int threads = 12;
    constexpr int rounds = 30; // 360 encodes in all
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            fw::PngEncoder encoder;
            QByteArray out;
            for (int i = 0; i < rounds; ++i) {
                const std::size_t k = std::size_t(t + i) % images.size();
                if (!encoder.encode(images[k], out) || out != expected[k])
                    ++mismatches[std::size_t(t)];
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(mismatches[std::size_t(t)], 0) << "thread " << t;
}

} // namespace
