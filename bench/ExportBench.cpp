// Export benchmark: run by hand, build-*/bench/export_bench [slides] [threads].
// Generates photo-like 4000x3000 JPEG backgrounds, builds 9:16 slideshows
// with two styled text blocks per slide (outlined classic, glowing neon) that
// repeat the same five texts in every slideshow, as a batch made without AI
// does, and prints: the stage costs of one slide, the encoder's speed and size
// against ISA-L's deflate and Qt's writer, and seconds per slide for a
// batch export with one drawing thread and with one per core, and for one
// five-slide slideshow. For a strict one-core figure pin it:
// taskset -c 0 export_bench 10 1

#include "core/export/BulkExporter.h"
#include "core/export/ExportFolderOpener.h"
#include "core/export/ExportPipeline.h"
#include "core/imaging/PngEncoder.h"
#include "core/export/SlideExporter.h"
#include "core/model/ImageStorage.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "core/rendering/SlideContent.h"
#include "core/rendering/SlidePainter.h"
#include "core/rendering/TextLayerCache.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace fw;

namespace {

// Stands in for the opener during the run so that finished exports open no folder. main()
// registers a pointer to a local instance, which therefore has to outlive every export.
class QuietOpener final : public ExportFolderOpener {
public:
    void openFolder(const QString&) override {}
};

// A smooth two-axis gradient with per-pixel noise: compresses like a photo.
QImage photoLike(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on every run, so times and sizes can be compared between
    // runs.
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The noise lies between -12 and 12, and the same value is added to all three
            // channels, so it changes brightness more than hue.
            const int n = int(rng.generate() % 25) - 12;
            // Halfway across a 4000 pixel row this is 40 + 180 * 2000 / 4000 = 130, give or take
            // the noise. The division is done last because x / w alone would be 0 in integers.
            const int r = std::clamp(40 + 180 * x / w + n, 0, 255);
            const int g = std::clamp(60 + 120 * y / h + n, 0, 255);
            const int b = std::clamp(200 - 150 * (x + y) / (w + h) + n, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

std::shared_ptr<Slideshow> makeSlideshow(const QStringList& images, int slides, int seed)
{
    std::vector<std::shared_ptr<Slide>> list;
    // Only the image choice depends on the seed. Texts and styles depend on i alone, so every
    // slideshow repeats the same text blocks and a text cache can reuse them.
    for (int i = 0; i < slides; ++i) {
        auto slide = std::make_shared<Slide>(QUuid::createUuid());
        slide->setOrder(i);
        slide->setText(QStringLiteral("Five habits that changed my mornings \u2728 #%1").arg(i + 1));
        slide->setSubtitle(QStringLiteral("Number %1 will surprise you").arg(i + 1));
        slide->setTextStyle(i % 2 ? TextStyle::neon : TextStyle::classic);
        slide->setTextY(0.4);
        slide->setBoxColorHex(QStringLiteral("1E1E1E"));
        // The list of images must not be empty, or the remainder divides by zero. With three
        // images and seed 1, five slides take images 1, 2, 0, 1, 2.
        slide->setImageFilename(images[(seed + i) % images.size()]);
        list.push_back(slide);
    }
    return Slideshow::create(std::move(list), AspectRatio::tiktok, std::nullopt, QStringLiteral("Bench"));
}

// Also reports the longest the event loop went without serving a 5 ms timer.
double exportBatch(const std::vector<std::shared_ptr<Slideshow>>& shows, const QString& dest, int threads,
                   double* longestStall)
{
    // This is the pool shared by all exports, so the limit stays in force after this function
    // returns, until someone sets another.
    ExportPipeline::threadPool().setMaxThreadCount(threads);
    QEventLoop loop;
    QElapsedTimer timer;
    QElapsedTimer tick;
    qint64 stall = 0;
    QTimer probe;
    probe.setInterval(5);
    // Measures the time since the previous tick, which includes the normal 5 ms wait, so a loop
    // that is never held up reports about 5 ms and not 0. The lambda runs on the thread of this
    // event loop, so the plain variables need no lock.
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        stall = std::max(stall, tick.nsecsElapsed());
        tick.restart();
    });
    probe.start();
    // Started before the export call, so any time that call itself holds up this thread counts
    // towards the first gap.
    tick.start();
    timer.start();
    // Success and failure both end the loop; a failure is only printed, and the time is still
    // returned. The callback has to arrive once exec() is running, because quit() does nothing to
    // a loop that has not started.
    BulkExporter::exportSlideshows(shows, dest, [&](std::optional<ExportError> error) {
        if (error)
            std::printf("export failed: %s\n", qPrintable(error->description()));
        loop.quit();
    });
    loop.exec();
    *longestStall = double(stall) / 1e6;
    // The return value is in seconds, while the stall is handed back in milliseconds.
    return double(timer.nsecsElapsed()) / 1e9;
}

// Returns the fastest run in seconds, since other load on the machine can only make a run slower.
// Whatever f stores in captured variables stays from the last run, and main() relies on that for
// images, bytes and sizes.
template <typename F>
double bestOf(int runs, F&& f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int slidesPerShow = 5;
    // The second argument sets the thread count for the parallel runs; without it there is one
    // thread per core that Qt reports.
    const int allCores = argc > 2 ? atoi(argv[2]) : QThread::idealThreadCount();

    QTemporaryDir tmp;
    ImageStorage::setDocumentsFolderOverride(tmp.filePath(QStringLiteral("Documents")));
    QDir().mkpath(ImageStorage::slideshowsFolder());
    QuietOpener opener;
    // Set before any export starts, so that no run gets to use another opener.
    ExportFolderOpener::setCurrent(&opener);

    QStringList images;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        QImageWriter writer(QDir(ImageStorage::slideshowsFolder()).filePath(name), "jpeg");
        writer.setQuality(90);
        writer.write(photoLike(4000, 3000, quint32(i + 1)));
        images << name;
    }
    std::printf("backgrounds: 3 JPEGs of 4000x3000, %lld bytes each (about)\n",
                QFileInfo(QDir(ImageStorage::slideshowsFolder()).filePath(images[0])).size());

    // Stage timings for one 9:16 slide on this thread.
    const auto show = makeSlideshow(images, 1, 0);
    const Slide& slide = *show->slides().front();
    // The job carries an empty path because it is only passed to renderSlidePng below, which hands
    // the file back as bytes.
    const SlideExportJob job = SlideExporter::makeJob(slide, AspectRatio::tiktok, QString());
    const QSizeF frame(SlideExporter::exportFrameSize(AspectRatio::tiktok));
    // Size of the finished slide in pixels. The background is read for this size, so the decode
    // stage is measured for the same output as the render stage.
    const QSize pixels = (frame * SlideExporter::exportRenderScale).toSize();
    QImage background;
    // The background left by the last run is the one drawn in all the render stages below.
    const double decode = bestOf(3, [&] { background = SlideExporter::readBackground(*slide.imageURL(), pixels); });
    QImage rendered;
    const SlideContent content = SlideContent::fromSlide(slide);
    // No cache is passed, so each run pays for drawing the text blocks anew. The target image is
    // reused from run to run.
    const double render = bestOf(3, [&] {
        SlidePainter::renderSlideInto(rendered, frame, SlideExporter::exportRenderScale, content, &background,
                                      BackgroundKind::placeholder);
    });
    // One untimed render fills the cache first, so the three timed runs below find the text layers
    // ready. Without it the first run would include the cost of building them.
    TextLayerCache cache;
    SlidePainter::renderSlideInto(rendered, frame, SlideExporter::exportRenderScale, content, &background,
                                  BackgroundKind::placeholder, &cache);
    const double renderCached = bestOf(3, [&] {
        SlidePainter::renderSlideInto(rendered, frame, SlideExporter::exportRenderScale, content, &background,
                                      BackgroundKind::placeholder, &cache);
    });
    // Draws the same slide with no visible text. Subtracting this from the fresh render gives
    // roughly what the text costs.
    const double background0 = bestOf(3, [&] {
        SlideContent none = content;
        none.text = QStringLiteral(" ");
        none.subtitle.clear();
        none.textStyle = TextStyle::modern; // a blank line of a style without backing: no visible text
        SlidePainter::renderSlideInto(rendered, frame, SlideExporter::exportRenderScale, none, &background,
                                      BackgroundKind::placeholder);
    });
    // The blank slide has just overwritten the image, so the full one is drawn again. Otherwise
    // the encoders below would be measured on a slide without text.
    SlidePainter::renderSlideInto(rendered, frame, SlideExporter::exportRenderScale, content, &background,
                                  BackgroundKind::placeholder, &cache);
    PngEncoder encoder;
    QByteArray png;
    // The encoder object and the output array are both reused, so later runs may profit from
    // memory taken by the first.
    const double encode = bestOf(5, [&] { encoder.encode(rendered, png); });
    // libdeflate level 1 on the very rows the encoder compresses.
    int channels = 0;
    const QByteArray filtered = encoder.filteredRows(rendered, &channels);
    // Points into the filtered array, which must stay alive and unchanged until the last
    // compression below has finished, including the concurrent ones.
    const auto* rows = reinterpret_cast<const std::uint8_t*>(filtered.constData());
    const std::size_t rowsSize = std::size_t(filtered.size());
    libdeflate_compressor* ld = libdeflate_alloc_compressor(1);
    // The bound is the largest size the output can reach for this input, so the compressor cannot
    // run out of room, which it would report as size 0.
    std::vector<char> ldOut(libdeflate_zlib_compress_bound(ld, rowsSize));
    std::size_t ldSize = 0;
    const double ldTime = bestOf(5, [&] {
        ldSize = libdeflate_zlib_compress(ld, rows, rowsSize, ldOut.data(),
                                          ldOut.size());
    });
    libdeflate_free_compressor(ld);
    // ISA-L's levels 0 and 1 on the same rows, deflate only.
    double isalTime[2] = {0, 0};
    std::size_t isalSize[2] = {0, 0};
    for (int level = 0; level < 2; ++level) {
        // Working memory for the compressor. The amount depends on the level, so it is allocated
        // per level and outside the timed part.
        std::vector<std::uint8_t> levelBuf(level == 0 ? ISAL_DEF_LVL0_DEFAULT : ISAL_DEF_LVL1_DEFAULT);
        // The stateless call must fit all its output in one go, so there is an eighth plus 64 KiB
        // to spare: 8,000,000 bytes of rows get 9,065,536 bytes.
        std::vector<std::uint8_t> out(rowsSize + rowsSize / 8 + 65536);
        isalTime[level] = bestOf(5, [&] {
            // The call moves the stream's pointers and counters forward, so every run sets up a
            // new stream from the start of the rows.
            isal_zstream stream;
            isal_deflate_stateless_init(&stream);
            // The library's input pointer is not const although the input is only read.
            stream.next_in = const_cast<std::uint8_t*>(rows);
            stream.avail_in = std::uint32_t(rowsSize);
            stream.next_out = out.data();
            stream.avail_out = std::uint32_t(out.size());
            stream.level = std::uint32_t(level);
            stream.level_buf = levelBuf.data();
            stream.level_buf_size = std::uint32_t(levelBuf.size());
            // Adds the zlib header and checksum, so the size is comparable with that of
            // libdeflate's zlib call above.
            stream.gzip_flag = IGZIP_ZLIB;
            stream.end_of_stream = 1;
            isal_deflate_stateless(&stream);
            isalSize[level] = stream.total_out;
        });
    }
    QByteArray qtPng;
    // One run is enough for a rough comparison, as this writer serves only as a reference.
    const double qtEncode = bestOf(1, [&] {
        qtPng.clear();
        QBuffer buffer(&qtPng);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(rendered);
    });
    // Every MB/s figure divides this size, the uncompressed rows in millions of bytes, by a time.
    // 24 MB in 0.1 s would print as 240 MB/s.
    const double mb = double(rowsSize) / 1e6;
    std::printf("one %dx%d slide, stages on one thread:\n", rendered.width(), rendered.height());
    std::printf("  decode %.3f s (background %dx%d)\n", decode, background.width(), background.height());
    std::printf("  render %.3f s afresh, %.3f s with its text layers cached (photo, corners and shadow alone %.3f s)\n",
                render, renderCached, background0);
    std::printf("  encode %.3f s\n", encode);
    std::printf("  decode + render (cached text) + encode = %.3f s\n", decode + renderCached + encode);
    std::printf("encoder on the same %.1f MB of Up-filtered %s rows:\n", mb, channels == 4 ? "RGBA" : "RGB");
    // This time covers the whole encode from the image to the file, while the lines below time
    // only the compression of rows that are already filtered.
    std::printf("  PngEncoder (libdeflate 1)   %.3f s whole file (%.0f MB/s), %lld bytes\n", encode, mb / encode,
                qlonglong(png.size()));
    std::printf("  libdeflate level 1           %.3f s deflate only (%.0f MB/s), %lld bytes (PngEncoder %.2fx its size)\n",
                ldTime, mb / ldTime, qlonglong(ldSize), double(png.size()) / double(ldSize));
    // Does ISA-L give the same bytes for the same rows when several threads compress at once?
    int isalVariants = 0;
    {
        // Every task has its own stream, working memory and output, and shares only the rows,
        // which none of them writes to.
        QList<QFuture<QByteArray>> runs;
        for (int i = 0; i < 48; ++i)
            runs << QtConcurrent::run([rows, rowsSize] {
                std::vector<std::uint8_t> levelBuf(ISAL_DEF_LVL1_DEFAULT);
                QByteArray out(qsizetype(rowsSize + rowsSize / 8 + 65536), '\0');
                isal_zstream stream;
                isal_deflate_stateless_init(&stream);
                stream.next_in = const_cast<std::uint8_t*>(rows);
                stream.avail_in = std::uint32_t(rowsSize);
                stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
                stream.avail_out = std::uint32_t(out.size());
                stream.level = 1;
                stream.level_buf = levelBuf.data();
                stream.level_buf_size = std::uint32_t(levelBuf.size());
                stream.gzip_flag = IGZIP_ZLIB;
                stream.end_of_stream = 1;
                isal_deflate_stateless(&stream);
                // Cut to the bytes actually written, so that the comparison covers the stream
                // alone and not the spare room after it.
                out.resize(qsizetype(stream.total_out));
                return out;
            });
        // Equal streams collapse into one entry, so a count of 1 means that all 48 results were
        // identical. result() waits for its task, so no task is still reading the rows after this
        // block.
        QSet<QByteArray> distinct;
        for (auto& run : runs)
            distinct.insert(run.result());
        isalVariants = int(distinct.size());
    }
    for (int level = 0; level < 2; ++level)
        std::printf("  ISA-L level %d               %.3f s deflate only (%.0f MB/s), %lld bytes\n", level,
                    isalTime[level], mb / isalTime[level], qlonglong(isalSize[level]));
    std::printf("  ISA-L level 1 on 48 threads at once: %d distinct streams for the same rows\n", isalVariants);
    std::printf("  Qt PNG writer (default)      %.3f s, %lld bytes (%.1fx slower than PngEncoder)\n", qtEncode,
                qlonglong(qtPng.size()), qtEncode / encode);

    // Cached and fresh text give the same files.
    {
        // The first file is made without a cache. The next call only fills a new cache and its
        // result is dropped, and the third call draws from that cache and is the one compared.
        const QByteArray fresh = SlideExporter::renderSlidePng(job);
        TextLayerCache twice;
        SlideExporter::renderSlidePng(job, &twice);
        const QByteArray cached = SlideExporter::renderSlidePng(job, &twice);
        std::printf("cached text layers: file %s the fresh one\n", fresh == cached ? "byte for byte equal to" : "DIFFERS FROM");
    }

    // End to end: read, draw, encode, write, through the batch export.
    const int single = argc > 1 ? std::max(1, atoi(argv[1])) : 25;
    // At least four slides per thread, so that the parallel batch is long enough to keep all
    // threads busy: 16 threads need 64 slides or more.
    const int many = std::max(single, allCores * 4);
    std::vector<std::shared_ptr<Slideshow>> small, large;
    // Rounds up to whole slideshows: 12 slides asked for become (12 + 4) / 5 = 3 slideshows, hence
    // 15 slides. The counts below are taken from the lists, so the time per slide divides by what
    // was really exported.
    for (int i = 0; i < (single + slidesPerShow - 1) / slidesPerShow; ++i)
        small.push_back(makeSlideshow(images, slidesPerShow, i));
    for (int i = 0; i < (many + slidesPerShow - 1) / slidesPerShow; ++i)
        large.push_back(makeSlideshow(images, slidesPerShow, i));
    const int smallCount = int(small.size()) * slidesPerShow;
    const int largeCount = int(large.size()) * slidesPerShow;

    double stallOne = 0, stallAll = 0;
    // Each batch gets a folder of its own, so the second never meets files written by the first.
    const double one = exportBatch(small, tmp.filePath(QStringLiteral("one")), 1, &stallOne);
    const double all = exportBatch(large, tmp.filePath(QStringLiteral("all")), allCores, &stallAll);
    std::printf("batch export, 1 drawing thread: %d slides in %.2f s = %.3f s per slide\n", smallCount, one,
                one / smallCount);
    // The two batches differ in size, so the speedup compares time per slide: 0.40 s against 0.05
    // s prints as 8.0x.
    std::printf("batch export, %d drawing threads: %d slides in %.2f s = %.3f s per slide (%.1fx the throughput of 1)\n",
                allCores, largeCount, all, all / largeCount, (one / smallCount) / (all / largeCount));
    std::printf("main thread: longest gap between 5 ms timer ticks %.1f ms (1 thread), %.1f ms (%d threads)\n", stallOne,
                stallAll, allCores);

    // One slideshow of five slides, the editor's export.
    for (int threads : {1, allCores}) {
        // bestOf runs the export three times and each run writes to a new path, such as single1_1
        // and then single1_2, so no run overwrites the files of another.
        ExportPipeline::threadPool().setMaxThreadCount(threads);
        int run = 0;
        const double t = bestOf(3, [&] {
            SlideExporter::writeSlideImages(*small.front(), tmp.filePath(QStringLiteral("single%1_%2").arg(threads).arg(++run)));
        });
        // The last figure expresses the time in slides of the one-thread batch: at 0.2 s per
        // slide, 0.4 s for the slideshow prints as 2.00. A value near 5 means the threads brought
        // no gain.
        std::printf("single slideshow of %d slides, %d drawing thread(s): %.2f s (%.2f slide times)\n", slidesPerShow,
                    threads, t, t / (one / smallCount));
    }
    return 0;
}
