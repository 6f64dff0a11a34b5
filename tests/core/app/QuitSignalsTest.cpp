/*
 * Raises real signals in the test process and checks that QuitSignals passes each on through the
 * event loop, then restores the default action when destroyed.
 */
#include "core/app/QuitSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(QuitSignals, EachQuitSignalArrivesOnTheEventLoopAndTheDefaultsComeBack)
{
    {
        QuitSignals quit;
        ASSERT_TRUE(quit.isInstalled());
        QSignalSpy spy(&quit, &QuitSignals::received);
        for (int number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(number);
            spy.clear();
            // raise() returns after the handler has run, so a signal emitted there would already
            // be in the spy.
            ASSERT_EQ(std::raise(number), 0);
            EXPECT_TRUE(spy.isEmpty()) << "delivered inside the handler";
            ASSERT_TRUE(spy.wait(5000));
            EXPECT_EQ(spy.takeFirst().value(0).toInt(), number);
        }
    }
    struct sigaction current = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

} // namespace
} // namespace fw
