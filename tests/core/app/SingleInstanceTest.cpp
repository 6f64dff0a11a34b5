/*
 * Tests how a launch finds out whether another instance already runs, using real processes. The
 * fixture gives each test its own temporary socket name and starts helpers that print how their
 * claim() went. The test process plays the other side, as the later launch or as the primary, so
 * its waits for helper output keep the Qt event loop running.
 */
#include "core/app/SingleInstance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace fw {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_name = m_dir.filePath(QStringLiteral("instance"));
    }
    void TearDown() override
    {
        // Killing comes first, as a primary helper runs until it is killed; waiting then reaps it
        // before the QProcess is deleted.
        for (QProcess* process : m_processes) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }

    // Starts the helper on m_name; waits for its first line.
    QProcess* startHelper(QByteArray* firstLine)
    {
        auto* process = new QProcess;
        // Registered before anything can fail, so TearDown() also ends the helpers of failed
        // tests.
        m_processes.push_back(process);
        process->start(QStringLiteral(FW_SINGLE_INSTANCE_HELPER), {m_name});
        EXPECT_TRUE(process->waitForStarted());
        *firstLine = readLine(*process);
        return process;
    }

    // Keeps our event loop running (we may be the primary being asked).
    static QByteArray readLine(QProcess& process)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls in steps of 10 ms for up to 10 s. On a timeout no full line has come, so the
        // caller's comparison fails instead of hanging.
        while (!process.canReadLine() && timer.elapsed() < 10'000)
            QTest::qWait(10);
        return process.readLine().trimmed();
    }

    QTemporaryDir m_dir;
    QString m_name;
    std::vector<QProcess*> m_processes;
};

TEST_F(SingleInstanceTest, ASecondLaunchForwardsToTheRunningInstance)
{
    QByteArray line;
    QProcess* primary = startHelper(&line);
    ASSERT_EQ(line, "primary");

    // Two launches in turn show that the primary goes on serving after the first.
    for (int launch = 0; launch < 2; ++launch) {
        SingleInstance second(m_name);
        QString error;
        EXPECT_EQ(second.claim(&error), SingleInstance::Claim::forwarded) << error.toStdString();
        EXPECT_EQ(readLine(*primary), "new-window");
    }
}

TEST_F(SingleInstanceTest, ACrashedInstanceDoesNotBlockTheNextOne)
{
    QByteArray line;
    QProcess* crashed = startHelper(&line);
    ASSERT_EQ(line, "primary");
    crashed->kill(); // SIGKILL: lock file and socket stay behind
    crashed->waitForFinished();
    // Both leftovers must exist, or the claim below would not test recovery from a crash.
    ASSERT_TRUE(QFileInfo::exists(m_name));
    ASSERT_TRUE(QFileInfo::exists(m_name + QStringLiteral(".lock")));

    SingleInstance next(m_name);
    QSignalSpy requests(&next, &SingleInstance::newWindowRequested);
    QString error;
    ASSERT_EQ(next.claim(&error), SingleInstance::Claim::primary) << error.toStdString();

    // And it serves the launch after it.
    QProcess* later = startHelper(&line);
    EXPECT_EQ(line, "forwarded");
    QElapsedTimer timer;
    timer.start();
    // qWait() keeps this process's events flowing, so `next` can still take in the request counted
    // below.
    while (later->state() != QProcess::NotRunning && timer.elapsed() < 10'000)
        QTest::qWait(10);
    EXPECT_EQ(later->state(), QProcess::NotRunning);
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(SingleInstanceTest, AnInstanceThatHoldsTheStoreButDoesNotAnswerIsReported)
{
    // A live holder of the lock with no server listening.
    QLockFile holder(m_name + QStringLiteral(".lock"));
    // The holder is this running process, so the lock is not a stale one left by a crash.
    ASSERT_TRUE(holder.tryLock(0));

    SingleInstance second(m_name);
    second.setConnectTimeout(200);
    QString error;
    EXPECT_EQ(second.claim(&error), SingleInstance::Claim::unreachable);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_name)) << "must not take over the live instance's socket";
}

TEST(SingleInstanceName, DependsOnTheStoreFile)
{
    const QString a = SingleInstance::serverNameFor(QStringLiteral("/tmp/a/Framewright.store"));
    EXPECT_EQ(a, SingleInstance::serverNameFor(QStringLiteral("/tmp/a/Framewright.store")));
    EXPECT_NE(a, SingleInstance::serverNameFor(QStringLiteral("/tmp/b/Framewright.store")));
    EXPECT_TRUE(QFileInfo(a).isAbsolute());
    // Counted in bytes, since a non-ASCII character can take several. Linux has room for 108 bytes
    // in a socket path and macOS for 104, terminator included.
    EXPECT_LT(a.toLocal8Bit().size(), 100) << "Unix socket paths are short";
}

} // namespace
} // namespace fw
