// The generator page under load: one keystroke in the slide text editor with
// a text of 200 entries (strip, preview, badge and pager updated and painted),
// and a run of 50 slideshows x 5 slides watched from the History tab.
// Run by hand, on one core: taskset -c 0 build/bench/bench_generator_page

#include "core/generation/SlideshowGenerator.h"
#include "core/imaging/ImageLoader.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "ui/app/CredentialStore.h"
#include "ui/gallery/GalleryView.h"
#include "ui/generator/GeneratorView.h"
#include "ui/generator/SlideStripView.h"
#include "ui/generator/SlideTextEditorCard.h"
#include "ui/generator/SlideshowsView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace fw;

namespace {

// Answers every read with nothing and keeps writes to itself.
class NoSecrets final : public SecretBackend {
public:
    void read(const QString&, QObject* context, Done done) override
    {
        // The callback is queued, so read() has returned before done runs; with context as the
        // receiver, Qt drops the call if context is destroyed first.
        QMetaObject::invokeMethod(
            context, [done] { done(Result{Result::Status::notFound, {}, {}}); }, Qt::QueuedConnection);
    }
    void write(const QString&, const QString&, QObject* context, Done done) override
    {
        QMetaObject::invokeMethod(context, [done] { done(Result{}); }, Qt::QueuedConnection);
    }
};

QString entries(int count)
{
    // Builds the JSON by hand. The first arg() fills both %1 places with i, the second puts a
    // comma in %2 for all but the last entry: entries(2) ends its first row with "}," and its
    // second with "}", which keeps the text valid JSON.
    QString text = QStringLiteral("{\n  \"slides\": [\n");
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("    {\"main\": \"Slide %1 ✨ with a line of text\", \"subtitle\": \"Subtitle %1\"}%2\n")
                    .arg(i)
                    .arg(i < count ? "," : "");
    return text + QStringLiteral("  ]\n}");
}

// A photo-like file of about 3 MiB.
void writePhoto(const QString& path, quint32 seed)
{
    QImage image(1200, 1600, QImage::Format_RGB32);
    // Noise leaves PNG little to compress, so the file stays large. The fixed seed gives the same
    // pixels on every run. The OR below sets the unused top byte of each RGB32 pixel to 0xFF, as
    // Qt expects.
    QRandomGenerator rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = rng.generate() | 0xFF000000u;
    }
    if (!image.save(path, "PNG", 0))
        qFatal("cannot write %s", qPrintable(path));
}

// Counts paints of a widget.
class PaintWatch final : public QObject {
public:
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter on the watched widget runs before the widget handles the event, so onPaint
        // fires just ahead of the painting. Returning false lets the event go on to the widget.
        if (event->type() == QEvent::Paint && onPaint)
            onPaint();
        return false;
    }
};

// The value below which the given share of the samples lie.
double percentile(std::vector<double> v, double share)
{
    // v is a copy, so sorting leaves the caller's samples in their order. It must hold at least
    // one sample. With 60 samples a share of 0.5 picks index 30 and 0.95 picks index 57; the min()
    // keeps a share of 1 on the last index.
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(share * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be set before QApplication is constructed, since the constructor loads
    // the platform plugin. A value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir documents;
    // Set before the folder, the store and the photos are made, so that all of them land in the
    // temporary folder, which is removed when main() returns.
    ImageStorage::setDocumentsFolderOverride(documents.path());
    QDir().mkpath(ImageStorage::assetsFolder());
    QString error;
    auto context = ModelContext::open(QDir(documents.path()).filePath(QStringLiteral("bench.store")), &error);
    if (!context)
        qFatal("store: %s", qPrintable(error));
    // Seeds 1 to 5 give five different pictures.
    for (quint32 i = 0; i < 5; ++i) {
        const QString path = QDir(documents.path()).filePath(QStringLiteral("photo%1.png").arg(i));
        writePhoto(path, i + 1);
        importAsset(path, *context);
    }

    CredentialStore store(std::make_unique<NoSecrets>());
    SlideshowsView page(*context, nullptr, &store);
    page.resize(1200, 800);
    page.show();
    QCoreApplication::processEvents();

    // 1. Keystrokes with 200 entries.
    page.generator().setTextInput(entries(200));
    // Runs what the new text has queued now, so that it is not charged to the first timed
    // keystroke.
    QCoreApplication::processEvents();
    QPlainTextEdit* editor = page.panel()->contentTemplateSection()->editor();
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    // "Slide " is 6 characters long, so the cursor lands just before the number of the first
    // entry. This relies on the editor holding the same text as entries(200).
    cursor.setPosition(entries(200).indexOf(QStringLiteral("Slide 1 ")) + 6);
    editor->setTextCursor(cursor);
    std::vector<double> keystrokes;
    // Even turns type an x and odd turns delete it, so the text is back to its start after each
    // pair and does not grow over the run.
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, i % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
        QCoreApplication::processEvents(); // layout and paint
        keystrokes.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Reads keystrokes by reference, so each call reports the samples held at that moment and must
    // come after a run and before the next clear().
    const auto report = [&](const char* when) {
        std::printf("keystroke, 200 entries, %s: median %.2f ms, p95 %.2f ms, max %.2f ms (target <= 16 ms); "
                    "strip rows built %d of %d\n",
                    when, percentile(keystrokes, 0.5), percentile(keystrokes, 0.95),
                    *std::max_element(keystrokes.begin(), keystrokes.end()), page.strip()->builtRowCount(),
                    page.strip()->count());
    };
    report("while the pictures decode");
    // The same once the strip's and the preview's pictures are in: the
    // keystroke alone, without decodes sharing the core.
    if (!QTest::qWaitFor([] { return ImageLoader::shared().pendingCount() == 0; }, 30'000))
        std::printf("pictures still decoding after 30 s\n");
    // Drops the first run's samples so the second report stands alone. The 60 keystrokes before
    // cancelled out, so both runs start from the same text.
    keystrokes.clear();
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, i % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
        QCoreApplication::processEvents();
        keystrokes.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("pictures decoded");

    // 2. 50 x 5 from the page, watched from History.
    page.generator().setTextInput(entries(5));
    page.panel()->bulkCountSlider()->setValue(50);
    // History has to be the current tab, since a hidden page gets no paint events.
    page.tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    PaintWatch watch;
    QElapsedTimer clock;
    double firstShown = -1;
    // Keeps the time of the first paint that finds a slideshow in the store. The test of
    // firstShown comes first, so later paints no longer cost a fetch.
    watch.onPaint = [&] {
        if (firstShown < 0 && !context->fetch<Slideshow>().empty())
            firstShown = clock.nsecsElapsed() / 1e6;
    };
    // The filter goes on the viewport because a scroll area's contents are painted there, not on
    // the outer widget.
    page.history()->viewport()->installEventFilter(&watch);
    clock.start();
    page.generator().generateSlideshows();
    double ended = -1;
    QObject::connect(&page.generator(), &SlideshowGenerator::isGeneratingChanged, [&](bool on) {
        if (!on)
            ended = clock.nsecsElapsed() / 1e6;
    });
    // Drives the run by hand instead of through exec(). After 120 s it gives up and ended stays
    // -1.
    while (ended < 0 && clock.elapsed() < 120'000)
        QCoreApplication::processEvents();
    std::printf("50 x 5 from the page: first slideshow painted in History at %.0f ms, run ended at %.0f ms "
                "(%zu slideshows)\n",
                firstShown, ended, context->fetch<Slideshow>().size());
    ImageStorage::setDocumentsFolderOverride({});
    // The exit code tells only whether a slideshow was painted and the run ended; slow timings do
    // not make it fail.
    return firstShown >= 0 && ended >= 0 ? 0 : 1;
}
