/*
 * Runs the updater against a small HTTP server in this process and checks what it reports. A feed
 * built by feedWith() goes into the server, checkAgainst() does one check asked for by the user,
 * and the tests look at the result and the number of requests. Other tests cover the feed address:
 * which ones allow a check, how it is read from the settings, and what start() does with or
 * without one.
 */
#include "core/app/Updater.h"

#include "LocalHttpServer.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace fw {
namespace {

// Puts `version` second, after a fixed 0.0.9, so an updater that simply took the first item would
// report the wrong version and link.
QByteArray feedWith(const QString& version)
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><link>https://example.org/old</link><enclosure url="https://example.org/a" sparkle:version="0.0.9"/></item>
<item><link>https://example.org/new</link><enclosure url="https://example.org/b" sparkle:version="%1"/></item>
</channel></rss>)")
        .arg(version)
        .toUtf8();
}

// Runs one user-initiated check against a local server.
UpdateCheckResult checkAgainst(test::LocalHttpServer& server, const QString& currentVersion)
{
    Updater updater(currentVersion, server.url());
    // Needed before the check, because the server speaks plain HTTP, which is refused by default.
    updater.setAllowLoopbackHttp(true);
    QSignalSpy finished(&updater, &Updater::checkFinished);
    updater.checkForUpdates();
    // wait() counts signals that arrive after it starts. A check refused at once reports inside
    // checkForUpdates(), as the plain HTTP case below shows, and would time out here.
    EXPECT_TRUE(finished.wait(10'000));
    if (finished.isEmpty())
        return {};
    return finished.first().first().value<UpdateCheckResult>();
}

TEST(Updater, ReportsANewerVersionWithItsLink)
{
    // 10 is above 9 as a number but not as text, so this also guards the numeric comparison.
    test::LocalHttpServer server(200, feedWith(QStringLiteral("0.10.0")));
    const UpdateCheckResult result = checkAgainst(server, QStringLiteral("0.9.3"));
    EXPECT_EQ(result.status, UpdateCheckResult::Status::updateAvailable);
    EXPECT_EQ(result.newestVersion, QStringLiteral("0.10.0"));
    EXPECT_EQ(result.link, QUrl(QStringLiteral("https://example.org/new")));
    EXPECT_TRUE(result.userInitiated);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(Updater, ReportsUpToDateForTheSameOrAnOlderFeedVersion)
{
    for (const char* feedVersion : {"0.9.3", "0.9", "0.9.2.99"}) {
        test::LocalHttpServer server(200, feedWith(QString::fromLatin1(feedVersion)));
        EXPECT_EQ(checkAgainst(server, QStringLiteral("0.9.3")).status, UpdateCheckResult::Status::upToDate)
            << feedVersion;
    }
}

TEST(Updater, ReportsFailureForBadRepliesAndUnusableFeeds)
{
    {
        test::LocalHttpServer server(404, "missing");
        const UpdateCheckResult result = checkAgainst(server, QStringLiteral("1.0"));
        EXPECT_EQ(result.status, UpdateCheckResult::Status::failed);
        EXPECT_FALSE(result.error.isEmpty());
    }
    {
        test::LocalHttpServer server(200, "<rss><channel><item>");
        const UpdateCheckResult result = checkAgainst(server, QStringLiteral("1.0"));
        EXPECT_EQ(result.status, UpdateCheckResult::Status::failed);
        EXPECT_FALSE(result.error.isEmpty());
    }
    {
        // Plain HTTP is refused unless loopback HTTP is allowed: nothing is fetched.
        test::LocalHttpServer server(200, feedWith(QStringLiteral("9.0")));
        Updater updater(QStringLiteral("1.0"), server.url());
        EXPECT_FALSE(updater.canCheckForUpdates());
        QSignalSpy finished(&updater, &Updater::checkFinished);
        updater.checkForUpdates();
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().value<UpdateCheckResult>().status, UpdateCheckResult::Status::failed);
        // Gives a request sent by mistake time to reach the server before the count is read.
        QTest::qWait(50);
        EXPECT_EQ(server.requestCount(), 0);
    }
}

TEST(Updater, CanCheckOnlyWithASecureFeed)
{
    EXPECT_FALSE(Updater(QStringLiteral("1.0"), QUrl()).canCheckForUpdates());
    EXPECT_FALSE(Updater(QStringLiteral("1.0"), QUrl(QStringLiteral("http://example.org/a.xml"))).canCheckForUpdates());
    EXPECT_TRUE(Updater(QStringLiteral("1.0"), QUrl(QStringLiteral("https://example.org/a.xml"))).canCheckForUpdates());
}

TEST(Updater, FeedSettingIsEmptyByDefault)
{
    const auto settings = Updater::settings();
    // A value stored earlier would hide the default, so the key goes first; it is removed again at
    // the end to leave nothing for other tests.
    settings->remove(QStringLiteral("updateFeedURL"));
    EXPECT_TRUE(Updater::feedUrlFromSettings().isEmpty());
    // The blanks around the address must not end up in the URL.
    settings->setValue(QStringLiteral("updateFeedURL"), QStringLiteral(" https://example.org/appcast.xml "));
    EXPECT_EQ(Updater::feedUrlFromSettings(), QUrl(QStringLiteral("https://example.org/appcast.xml")));
    settings->remove(QStringLiteral("updateFeedURL"));
}

TEST(Updater, StartingChecksQuietlyOnceWhenAFeedIsSet)
{
    test::LocalHttpServer server(200, feedWith(QStringLiteral("2.0")));
    Updater updater(QStringLiteral("1.0"), server.url());
    updater.setAllowLoopbackHttp(true);
    QSignalSpy finished(&updater, &Updater::checkFinished);
    updater.start();
    // The second call must not begin another check, so the server sees one request.
    updater.start();
    ASSERT_TRUE(finished.wait(10'000));
    const auto result = finished.first().first().value<UpdateCheckResult>();
    EXPECT_EQ(result.status, UpdateCheckResult::Status::updateAvailable);
    EXPECT_FALSE(result.userInitiated);
    EXPECT_EQ(server.requestCount(), 1);

    // Without a feed, starting fetches nothing.
    Updater idle(QStringLiteral("1.0"), QUrl());
    QSignalSpy idleFinished(&idle, &Updater::checkFinished);
    idle.start();
    EXPECT_TRUE(idle.isStarted());
    QTest::qWait(20);
    EXPECT_TRUE(idleFinished.isEmpty());
}

} // namespace
} // namespace fw
