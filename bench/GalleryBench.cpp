// Opens the gallery on a history of 1,000 slideshows of 5 photo slides each
// and scrolls it from top to bottom, printing the first paint and the scroll
// frames; then opens the editor sheet on a slideshow of 10 slides.
// Run by hand: build/bench/gallery_bench [slideshows]
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "ui/editing/SlideshowDetailView.h"
#include "ui/gallery/GalleryView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Photos are handed out in sequence, so with 5 slides each, show 0 takes photos 0 to 4 and show 1
// takes 5 to 9. After 1,000 photos the numbers wrap, so show 200 starts at photo 0 again. The
// modulus has to match the number of files main() writes.
std::shared_ptr<fw::Slideshow> makeSlideshow(int index, int slides, const QString& batch)
{
    std::vector<std::shared_ptr<fw::Slide>> list;
    for (int s = 0; s < slides; ++s) {
        auto slide = std::make_shared<fw::Slide>(QUuid::createUuid());
        slide->setOrder(s);
        slide->setText(QStringLiteral("Slide %1 of show %2 🚀").arg(s + 1).arg(index));
        slide->setSubtitle(QStringLiteral("A subtitle"));
        slide->setImageFilename(QStringLiteral("photo-%1.jpg").arg((index * slides + s) % 1000));
        list.push_back(slide);
    }
    auto show = fw::Slideshow::create(std::move(list), fw::AspectRatio::tiktok, std::nullopt, batch);
    // Each show is dated a minute before the previous one, so no two share a creation time and
    // index 0 is the newest.
    show->setCreatedAt(QDateTime::currentDateTime().addSecs(-index * 60));
    return show;
}

// Works on a copy, so the caller's order is kept. An even count gives the upper of the two middle
// values, and an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

    QTemporaryDir documents;
    fw::ImageStorage::setDocumentsFolderOverride(documents.path());
    QDir().mkpath(fw::ImageStorage::slideshowsFolder());
    // One photo per first slide, as after a real generation.
    for (int i = 0; i < 1000; ++i) {
        QImage image(720, 1280, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 7 % 360, 180, 210));
        image.save(QDir(fw::ImageStorage::slideshowsFolder()).filePath(QStringLiteral("photo-%1.jpg").arg(i)), "JPG",
                   85);
    }
    auto context = fw::ModelContext::inMemory();
    // The division groups the shows in tens: 0 to 9 carry Batch 0, 10 to 19 carry Batch 1.
    for (int i = 0; i < count; ++i)
        context->insert(makeSlideshow(i, 5, QStringLiteral("Batch %1").arg(i / 10)));

    QElapsedTimer timer;
    // The first paint includes building the view and showing it. repaint() paints at once instead
    // of queueing, so the time can be read straight after it without running the event loop.
    timer.start();
    fw::GalleryView gallery(*context);
    gallery.resize(1200, 800);
    gallery.show();
    gallery.viewport()->repaint();
    const double firstPaintMs = timer.nsecsElapsed() / 1e6;

    // Scroll by a third of a screen per frame, letting images arrive between frames.
    QScrollBar* bar = gallery.verticalScrollBar();
    std::vector<double> frames, placing;
    int maxBuilt = 0;
    // The maximum and the viewport height are read again on every pass, as both may change while
    // cards are built. The step must come out above 0 or the loop would never end; a viewport 800
    // high moves by 266.
    for (int value = 0; value <= bar->maximum(); value += gallery.viewport()->height() / 3) {
        timer.restart();
        bar->setValue(value);
        // The timer is not restarted here, so the placing time is also part of the frame time
        // recorded after the repaint.
        placing.push_back(timer.nsecsElapsed() / 1e6);
        gallery.viewport()->repaint();
        frames.push_back(timer.nsecsElapsed() / 1e6);
        // Runs outside the timed span, so the handling of arriving images is not charged to any
        // frame.
        QCoreApplication::processEvents();
        // Sampled once per step, after events have been handled, so the figure is the highest
        // count seen at those points.
        maxBuilt = std::max(maxBuilt, gallery.builtCardCount());
    }
    // Repaints with everything loaded: what a write-back elsewhere costs.
    bar->setValue(0);
    QElapsedTimer settle;
    settle.start();
    // Waits a fixed 1.5 seconds at the top of the list, handling events throughout, so that images
    // still loading can arrive before the repaints are measured.
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<double> repaints;
    // No events are handled between these repaints, so the samples differ only by noise and not by
    // newly arrived images.
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        gallery.viewport()->repaint();
        repaints.push_back(timer.nsecsElapsed() / 1e6);
    }

    if (qEnvironmentVariableIsSet("FW_GALLERY_SHOT"))
        gallery.grab().save(qEnvironmentVariable("FW_GALLERY_SHOT"));
    // The percentiles below need sorted frames. The list has at least one entry, because the
    // scroll loop always runs for value 0.
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) { return frames[std::min(frames.size() - 1, std::size_t(q * frames.size()))]; };
    std::printf("slideshows: %d (5 slides each)\nfirst paint: %.1f ms (target 300)\n"
                "scroll frames: %zu, median %.2f ms, p95 %.2f ms, max %.2f ms (target 16); placing cards: median %.2f ms\n"
                "full repaint, pictures kept: median %.2f ms\ncards built at most: %d\n",
                count, firstPaintMs, frames.size(), at(0.5), at(0.95), frames.back(), median(placing), median(repaints), maxBuilt);

    // The editor sheet on 10 slides.
    auto ten = makeSlideshow(count + 1, 10, QStringLiteral("Sheet"));
    // Added only after the gallery has been measured, so it has no part in the figures above.
    context->insert(ten);
    std::vector<double> sheets;
    for (int i = 0; i < 5; ++i) {
        // Every pass builds a new sheet, and the time covers construction, showing and one full
        // paint. The first is also printed by itself, since it alone starts with nothing warmed
        // up.
        timer.restart();
        fw::SlideshowDetailView sheet(*context, ten, &gallery);
        sheet.show();
        sheet.repaint();
        sheets.push_back(timer.nsecsElapsed() / 1e6);
        // The picture is taken on the last pass, after its time has been recorded, so the
        // one-second wait for images does not affect the result.
        if (i == 4 && qEnvironmentVariableIsSet("FW_SHEET_SHOT")) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            sheet.grab().save(qEnvironmentVariable("FW_SHEET_SHOT"));
        }
        sheet.hide();
    }
    std::printf("sheet shown (10 slides): first %.1f ms, median %.1f ms (target 150)\n", sheets.front(),
                median(sheets));
    fw::ImageStorage::setDocumentsFolderOverride({});
    return 0;
}
