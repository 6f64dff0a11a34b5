// Generation of 50 slideshows x 5 slides (250 image copies of ~3 MiB files,
// records committed) against copying the same 250 files with cp.
// Run by hand: build/bench/bench_generation [trials]

#include "core/generation/SlideshowGenerator.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace fw;

namespace {

constexpr int kAssets = 5;
constexpr int kSlideshows = 50;
constexpr int kSlidesPer = 5;
constexpr int kCopies = kSlideshows * kSlidesPer;
// 3,145,728 bytes. It has to stay a multiple of 4, because the file is filled in 32-bit words.
constexpr qint64 kFileBytes = 3 * 1024 * 1024;

// The list must not be empty; main() makes sure of that by running at least one trial. An even
// count gives the upper middle value, so 4 trials yield the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void writeRandomFile(const QString& path)
{
    QByteArray bytes(kFileBytes, Qt::Uninitialized);
    // Seeding from the path gives each asset different bytes. Random data hardly compresses, so a
    // file system that compresses gains nothing on it. The files are not real images, whatever
    // their extension says.
    QRandomGenerator rng(uint(qHash(path)));
    // The length counts 32-bit words, hence the division by 4.
    rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Builds one JSON object whose slides array holds five entries, with a comma before each one but
// the first. The first arg() fills %1, and the second then fills both places marked %2, so the
// number appears in the title and in the subtitle.
QString slideText()
{
    QString text = QStringLiteral("{\"slides\": [");
    for (int i = 1; i <= kSlidesPer; ++i)
        text += QStringLiteral("%1{\"main\": \"Slide %2 ✨\", \"subtitle\": \"Sub %2\"}").arg(i > 1 ? "," : "").arg(i);
    return text + QStringLiteral("]}");
}

// One Generate press at bulk count 50, then the commit.
double timeGeneration(const QString& storePath, int* slideshows)
{
    // Each trial starts without the copies and the store of the one before, so the counts checked
    // at the end belong to this trial alone.
    QDir(ImageStorage::slideshowsFolder()).removeRecursively();
    QFile::remove(storePath);
    QString error;
    auto context = ModelContext::open(storePath, &error);
    if (!context)
        qFatal("store: %s", qPrintable(error));
    // The assets are registered and saved before the clock starts, so only the generation and its
    // own commit are timed.
    const QStringList names = QDir(ImageStorage::assetsFolder()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        context->insert(Asset::create(name, name));
    context->save();

    SlideshowGenerator generator(*context);
    generator.setTextInput(slideText());
    generator.setBulkCount(kSlideshows);
    QEventLoop loop;
    // Connected before the generation starts, so the change back to false cannot be missed. The
    // loop has to be running by then, because quit() has no effect on one that is not.
    QObject::connect(&generator, &SlideshowGenerator::isGeneratingChanged, &loop, [&loop](bool generating) {
        if (!generating)
            loop.quit();
    });

    QElapsedTimer timer;
    timer.start();
    generator.generateSlideshows();
    loop.exec();
    // The save is inside the timed span, so the result includes writing the records as well as
    // copying the files.
    if (!context->save())
        qFatal("save failed");
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Check what reached the disk.
    context.reset();
    // The first context is gone by now and the store is opened afresh, so the counts come from the
    // file and not from objects still in memory.
    auto reopened = ModelContext::open(storePath, &error);
    *slideshows = int(reopened->fetch<Slideshow>().size());
    const int slides = int(reopened->fetch<Slide>().size());
    // A trial that committed too few or too many records ends the program, so a wrong run never
    // reaches the medians.
    if (*slideshows != kSlideshows || slides != kCopies)
        qFatal("committed %d slideshows, %d slides", *slideshows, slides);
    return seconds;
}

// The target folder is emptied and the names are collected before the clock starts. The time
// covers starting the cp process, all 250 copies and waiting for its exit.
double timeCp(const QString& linksDir, const QString& dest)
{
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    QStringList args{QStringLiteral("-t"), dest};
    for (const QString& name : QDir(linksDir).entryList(QDir::Files, QDir::Name))
        args << QDir(linksDir).filePath(name);
    QElapsedTimer timer;
    timer.start();
    const int code = QProcess::execute(QStringLiteral("cp"), args);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (code != 0)
        qFatal("cp failed");
    return seconds;
}

double timeCopyFile(const QString& linksDir, const QString& dest)
{
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    const QStringList names = QDir(linksDir).entryList(QDir::Files, QDir::Name);
    QElapsedTimer timer;
    timer.start();
    // copy_file throws if a copy fails or the target already exists, which is why the folder is
    // emptied first. The copies are made one after another on this thread.
    for (const QString& name : names)
        std::filesystem::copy_file(QDir(linksDir).filePath(name).toStdString(), QDir(dest).filePath(name).toStdString());
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir work;
    ImageStorage::setDocumentsFolderOverride(work.filePath(QStringLiteral("Documents")));
    QDir().mkpath(ImageStorage::assetsFolder());
    for (int i = 0; i < kAssets; ++i)
        writeRandomFile(QDir(ImageStorage::assetsFolder()).filePath(QStringLiteral("asset%1.jpg").arg(i)));
    // The same 250 copies for cp: 250 names, each a hard link to one of the assets.
    const QString links = work.filePath(QStringLiteral("links"));
    QDir().mkpath(links);
    // The names cycle through the assets, so copy007.jpg links to asset2.jpg. Padding to three
    // digits makes the order by name match the order by number.
    for (int i = 0; i < kCopies; ++i) {
        const QString source = QDir(ImageStorage::assetsFolder()).filePath(QStringLiteral("asset%1.jpg").arg(i % kAssets));
        const QString link = QDir(links).filePath(QStringLiteral("copy%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        // Links take no extra space, and all 250 names lead to the same five files, so cp reads no
        // more distinct data than the generator does. Hard links need both ends on one file
        // system, which holds because both folders lie in the same temporary directory.
        if (::link(source.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0)
            qFatal("cannot link %s", qPrintable(link));
    }
    const QString store = work.filePath(QStringLiteral("bench.store"));
    const QString dest = work.filePath(QStringLiteral("cp-dest"));

    std::vector<double> gen, cp, copyFile;
    int committed = 0;
    // The three methods take turns within each trial, so a slow spell of the disk is spread over
    // all of them instead of hitting one.
    for (int t = 0; t < trials; ++t) {
        cp.push_back(timeCp(links, dest));
        copyFile.push_back(timeCopyFile(links, dest));
        gen.push_back(timeGeneration(store, &committed));
    }
    // Medians keep a single slow trial from deciding the ratio. With 0.30 s for generation and
    // 0.20 s for cp it prints as 1.50, right at the target.
    const double g = median(gen), c = median(cp), f = median(copyFile);
    std::printf("generation, %d slideshows x %d slides, %d copies of %lld bytes, median of %d\n", kSlideshows,
                kSlidesPer, kCopies, static_cast<long long>(kFileBytes), trials);
    std::printf("  generate + save:        %.3f s  (%d slideshows committed)\n", g, committed);
    std::printf("  cp (one process):       %.3f s\n", c);
    std::printf("  std::filesystem copies: %.3f s\n", f);
    std::printf("  ratio generate / cp:    %.2f  (target <= 1.5)\n", g / c);
    return 0;
}
