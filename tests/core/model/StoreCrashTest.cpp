#include "core/model/ModelContext.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

namespace fw {
namespace {

// A writer killed at a random moment leaves a store that opens and holds
// only whole turns: every slideshow with all five of its slides, and each
// rewrite of an earlier slideshow's slides on all five or on none.
TEST(StoreCrashTest, KilledWriterLeavesWholeTurns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Framewright.store");
    size_t previous = 0;
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(FW_STORE_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(5, 250));
        ::kill(pid_t(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));

        QString error;
        auto ctx = ModelContext::open(path, &error);
        ASSERT_TRUE(ctx) << error.toStdString();
        const auto shows = ctx->fetch<Slideshow>();
        EXPECT_GT(shows.size(), previous) << "each round adds whole turns";
        previous = shows.size();
        size_t rewritten = 0;
        for (const auto& show : shows) {
            const auto slides = show->sortedSlides();
            ASSERT_EQ(slides.size(), 5u) << "slideshow " << show->batchName()->toStdString();
            for (size_t i = 0; i < slides.size(); ++i) {
                EXPECT_EQ(slides[i]->order(), qint64(i));
                EXPECT_EQ(slides[i]->text(), QStringLiteral("%1-%2").arg(*show->batchName()).arg(i));
                EXPECT_EQ(slides[i]->subtitle(), slides[0]->subtitle()) << "one rewrite, all five slides";
            }
            rewritten += slides[0]->subtitle().isEmpty() ? 0 : 1;
        }
        EXPECT_GT(rewritten, 0u) << "slides of earlier turns were rewritten";
        EXPECT_EQ(ctx->fetch<Slide>().size(), shows.size() * 5);
    }
}

} // namespace
} // namespace fw
