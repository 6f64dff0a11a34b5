// Drags a text block across the slide canvas of a 2160×3840 photo with two
// text blocks, then pinches it and types into it, printing the cost of each
// frame (the move or key and the repaint it causes). Run by hand, pinned to
// one core: taskset -c 0 build/bench/canvas_bench [frames]
#include "core/model/Asset.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "ui/editing/CaretTextView.h"
#include "ui/editing/DraggableTextView.h"
#include "ui/editing/InPlaceTextEditor.h"
#include "ui/editing/SlideCanvasView.h"
#include "ui/editing/SlideshowDetailPreviewView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Counts paint events, to show that every frame really repainted.
class PaintCounter : public QObject {
public:
    // The count runs from the moment the filter is installed and is never reset, so it has to be
    // read before later steps cause more paints.
    int paints = 0;
    // Returning false passes the event on to the watched widget, so counting does not change what
    // gets painted. Returning true would swallow the paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Delivers posted events first, which is where update() leaves its repaint request, then lets the
// event loop handle what is pending. It does one pass and does not wait for work still running
// elsewhere.
void flush()
{
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The flush is inside the timed span, so a repaint that the step merely schedules is charged to
// that step and not to the next one. Returns milliseconds.
double timed(const std::function<void()>& step)
{
    QElapsedTimer t;
    t.start();
    step();
    flush();
    return t.nsecsElapsed() / 1e6;
}

// Takes the samples by value so that sorting leaves the caller's list in frame order. The list
// must not be empty, because size() - 1 would wrap round and back() would have nothing to read.
// With 240 samples the median is entry 120 and p95 is entry 228 of the sorted list.
void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    std::printf("%-28s frames %4zu  median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", what, ms.size(), at(0.5),
                at(0.95), ms.back());
}

// Callers give a global position and it is mapped at each call, so the local position stays right
// even when the target has moved since the last event. The event goes straight to the target and
// is handled before this returns.
void mouse(QWidget* target, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent e(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, whose constructor picks the platform plugin. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least 10 frames are run. Text that is not a number reads as 0 and so gives 10 as well.
    const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 240;

    QTemporaryDir documents;
    fw::ImageStorage::setDocumentsFolderOverride(documents.path());
    QDir().mkpath(fw::ImageStorage::assetsFolder());
    QImage photo(2160, 3840, QImage::Format_RGB32);
    // Red rises from left to right, green from top to bottom, and blue follows the XOR of the
    // coordinates, so neighbouring pixels differ and the JPEG has detail to decode. At x = 1080
    // red is 1080 * 255 / 2160 = 127.
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / photo.width(), y * 255 / photo.height(), (x ^ y) & 0xff);
    }
    photo.save(QDir(fw::ImageStorage::assetsFolder()).filePath(QStringLiteral("photo.jpg")), "JPG", 90);

    auto context = fw::ModelContext::inMemory();
    auto asset = fw::Asset::create(QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg"));
    context->insert(asset);
    auto slide = fw::Slide::create(asset, QStringLiteral("Five habits that\nchanged my mornings"),
                                   QStringLiteral("Number three surprised me"), fw::TextStyle::classic, 0);
    slide->setBoxColorHex(QStringLiteral("000000"));
    auto slideshow = fw::Slideshow::create({slide}, fw::AspectRatio::tiktok);
    context->insert(slideshow);

    fw::SlideshowDetailPreviewView pane(slideshow, 0);
    pane.resize(1000, 900);
    pane.show();
    flush();
    fw::SlideCanvasView* canvas = pane.canvas();
    QDeadlineTimer deadline(20000);
    // The photo arrives while events are being processed, so the loop keeps pumping them. Any
    // phase other than empty ends the wait, and so do 20 seconds, after which the run carries on
    // with whatever is there.
    while (canvas->loadedImage().phase() == fw::LoadedImage::Phase::empty && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    flush();
    std::printf("canvas %.2f x %.2f points, photo decoded to %d x %d pixels\n", canvas->canvasRect().width(),
                canvas->canvasRect().height(), canvas->loadedImage().image().width(),
                canvas->loadedImage().image().height());

    // A scripted drag: down, across and back, one move per frame.
    fw::DraggableTextView* block = canvas->mainTextView();
    // The start is kept as a global point, fixed before the press, so that the drag path does not
    // shift along with the block being dragged.
    const QPointF start = canvas->surface()->mapToGlobal(block->hitArea().center());
    // Installed only after the first paints have been flushed, so those are not counted.
    PaintCounter blockPaints, canvasPaints;
    block->installEventFilter(&blockPaints);
    canvas->installEventFilter(&canvasPaints);
    mouse(block, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::vector<double> drag;
    // t runs from 1/frames to 1, giving one full sine swing sideways while moving 250 down. With
    // 240 frames, frame 60 is at (+120, 62.5), frame 180 at (-120, 187.5) and the last one at
    // about (0, 250).
    for (int i = 1; i <= frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        const QPointF at = start + QPointF(120 * std::sin(t * 6.283), 250 * t);
        drag.push_back(timed([&] { mouse(block, QEvent::MouseMove, at, Qt::LeftButton); }));
    }
    // Released where the last move ended, so the release adds no movement of its own. It is timed
    // apart from the moves to keep it out of their percentiles.
    const double endMs = timed([&] { mouse(block, QEvent::MouseButtonRelease, start + QPointF(0, 250), Qt::NoButton); });
    report("drag frame", drag);
    // Printed before the pinch, since both filters stay installed and go on counting.
    std::printf("%-28s block %d, canvas background %d\n", "paints during the drag", blockPaints.paints,
                canvasPaints.paints);
    std::printf("%-28s %.2f ms\n", "drag end (block re-rendered)", endMs);

    // A trackpad pinch on the same block.
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    // Subtracting the block's position turns the centre of the hit area into the block's own
    // coordinates, which the gesture events need. Both points are taken once, so the pinch centre
    // stays fixed.
    const QPointF c = block->hitArea().center() - QPointF(block->pos());
    const QPointF g = block->mapToGlobal(c);
    // The zoom events belong between a begin and an end event. Neither of those two is timed.
    QNativeGestureEvent begin(Qt::BeginNativeGesture, device, 2, c, c, g, 0, QPointF());
    QApplication::sendEvent(block, &begin);
    std::vector<double> pinch;
    // The first half of the frames zooms in and the second half zooms out by the same amount: with
    // 240 frames, 120 steps of +0.01 and then 120 of -0.01.
    for (int i = 0; i < frames; ++i) {
        QNativeGestureEvent zoom(Qt::ZoomNativeGesture, device, 2, c, c, g, i < frames / 2 ? 0.01 : -0.01, QPointF());
        pinch.push_back(timed([&] { QApplication::sendEvent(block, &zoom); }));
    }
    QNativeGestureEvent end(Qt::EndNativeGesture, device, 2, c, c, g, 0, QPointF());
    QApplication::sendEvent(block, &end);
    flush();
    report("pinch frame", pinch);

    // Keystrokes in the in-place editor: each one retypes the styled lines.
    block->beginEditing(std::nullopt);
    fw::CaretTextView* text = block->editor()->textView();
    deadline = QDeadlineTimer(5000);
    // Focus can only land once the window is active, so activation is asked for again on each
    // pass, for up to 5 seconds. The keys below are sent directly to the text view whether or not
    // it got focus.
    while (!text->hasFocus() && !deadline.hasExpired()) {
        QApplication::setActiveWindow(&pane);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::vector<double> keys;
    const int keystrokes = std::min(frames, 60);
    for (int i = 0; i < keystrokes; ++i) {
        // One sample covers the press, the release and the repaint that follows them.
        keys.push_back(timed([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(text, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(text, &release);
        }));
    }
    report("keystroke", keys);
    // This is the length of the canvas's whole local text, not the number of keys sent.
    std::printf("text typed: %lld characters\n", static_cast<long long>(canvas->localText().size()));
    return 0;
}
