// Opens the Assets screen on a library of 2,000 assets and scrolls it from
// top to bottom, printing how long the first paint and each scroll step take.
// Run by hand: build/bench/asset_grid_bench [assets]
#include "ui/library/AssetGridView.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/common/TileImageCache.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    QTemporaryDir documents;
    fw::ImageStorage::setDocumentsFolderOverride(documents.path());
    QDir().mkpath(fw::ImageStorage::assetsFolder());
    // One real file per asset, as in a library: every tile decodes its own.
    const int distinctFiles = count;
    for (int i = 0; i < distinctFiles; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 9 % 360, 200, 220));
        image.save(QDir(fw::ImageStorage::assetsFolder()).filePath(QStringLiteral("photo-%1.jpg").arg(i)), "JPG", 85);
    }
    auto context = fw::ModelContext::inMemory();
    for (int i = 0; i < count; ++i)
        context->insert(fw::Asset::create(QStringLiteral("photo-%1.jpg").arg(i % distinctFiles),
                                          QStringLiteral("Photo %1.jpg").arg(i)));

    QElapsedTimer timer;
    timer.start();
    fw::AssetLibraryView view(*context);
    view.resize(1200, 800);
    view.show();
    view.grid()->viewport()->repaint();
    const double firstPaintMs = timer.nsecsElapsed() / 1e6;

    // Scroll by a third of a screen per frame, letting loads arrive between frames.
    QScrollBar* bar = view.grid()->verticalScrollBar();
    std::vector<double> frames;
    int maxCached = 0;
    for (int value = 0; value <= bar->maximum(); value += view.grid()->viewport()->height() / 3) {
        timer.restart();
        bar->setValue(value);
        view.grid()->viewport()->repaint();
        frames.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        maxCached = std::max(maxCached, view.grid()->images()->size());
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) { return frames[std::min(frames.size() - 1, std::size_t(q * frames.size()))]; };
    std::printf("assets: %d\nfirst paint: %.1f ms\nscroll frames: %zu, median %.2f ms, p95 %.2f ms, max %.2f ms\n"
                "tile images held at most: %d\n",
                count, firstPaintMs, frames.size(), at(0.5), at(0.95), frames.back(), maxCached);
    fw::ImageStorage::setDocumentsFolderOverride({});
    return 0;
}
