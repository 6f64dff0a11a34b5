/*
 * Checks the update feed code in three steps: comparing version strings, deciding which feed
 * addresses may be used, and parsing feed XML into items from which the newest is picked. The
 * first two run over tables of cases and print the inputs on failure. The parsing tests hand
 * literal XML to parse() and pass its items on to newest().
 */
#include "core/app/Appcast.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

struct VersionCase {
    const char* a;
    const char* b;
    int expected; // sign of compareVersions(a, b)
};

// Reduces a comparison result to -1, 0 or 1, because the tests rely on the sign of
// compareVersions() and not on its size.
int sign(int v)
{
    // For 7 this is 1 - 0 = 1, for -7 it is 0 - 1 = -1, and for 0 both tests are false.
    return (v > 0) - (v < 0);
}

TEST(AppcastVersions, CompareNumericallyByDottedComponents)
{
    const VersionCase cases[] = {
        {"1.0", "1.0", 0},
        {"1.0", "1.0.0", 0},          // missing components count as zero
        {"1.0.1", "1.0", 1},
        {"1.10", "1.9", 1},           // numeric, not text order
        {"2", "10", -1},
        {"0.1.0", "0.2", -1},
        {"1.2.3", "1.2.3.1", -1},
        {"01.002", "1.2", 0},         // leading zeros do not matter
        {"1.2b3", "1.2", 0},          // only a component's leading digits count
        {" 1.3 ", "1.2", 1},          // surrounding blanks ignored
        {"", "0", 0},
        {"99999999999999999999999", "1", 1}, // overflow saturates, never wraps
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(sign(Appcast::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b))), c.expected)
            << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign: 1.10 against 1.9 gives 1, so 1.9 against 1.10
        // must give -1.
        EXPECT_EQ(sign(Appcast::compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a))), -c.expected)
            << c.b << " vs " << c.a << " (reversed)";
    }
}

TEST(AppcastFeedUrl, OnlyHttpsUnlessLoopbackHttpIsAllowed)
{
    // `strict` is the answer expected by default, `withLoopback` the one expected when the second
    // argument is true.
    struct Case {
        const char* url;
        bool strict;
        bool withLoopback;
    };
    const Case cases[] = {
        {"https://example.org/appcast.xml", true, true},
        {"HTTPS://example.org/appcast.xml", true, true},
        {"http://example.org/appcast.xml", false, false},
        {"http://127.0.0.1:8080/appcast.xml", false, true},
        {"http://[::1]:8080/appcast.xml", false, true},
        {"http://localhost.example.org/appcast.xml", false, false},
        {"http://10.0.0.1/appcast.xml", false, false},
        {"ftp://127.0.0.1/appcast.xml", false, false},
        {"file:///tmp/appcast.xml", false, false},
        {"", false, false},
        {"https:///nohost", false, false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(Appcast::isAcceptableFeedUrl(url), c.strict) << c.url;
        EXPECT_EQ(Appcast::isAcceptableFeedUrl(url, true), c.withLoopback) << c.url << " (loopback allowed)";
    }
}

// The newest version sits in the middle, so taking the first or the last item would fail the test.
// Comparing as text would fail too, since "1.9" sorts after "1.10.0". The version comes from an
// enclosure attribute, from an element of its own, or from a short version alone.
const char* const sampleFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Framewright</title>
    <item>
      <title>Version 1.2</title>
      <link>https://example.org/releases/1.2</link>
      <enclosure url="https://example.org/Framewright-1.2.tar.gz" sparkle:version="1.2" length="1" type="application/octet-stream"/>
    </item>
    <item>
      <title>Version 1.10</title>
      <sparkle:version>1.10.0</sparkle:version>
      <sparkle:shortVersionString>1.10</sparkle:shortVersionString>
      <enclosure url="https://example.org/Framewright-1.10.tar.gz" length="1" type="application/octet-stream"/>
    </item>
    <item>
      <title>Only a short version</title>
      <enclosure url="https://example.org/Framewright-1.9.tar.gz" sparkle:shortVersionString="1.9"/>
    </item>
    <item>
      <title>No version at all</title>
      <enclosure url="https://example.org/unknown.tar.gz"/>
    </item>
  </channel>
</rss>
)";

TEST(AppcastFeed, ParsesItemsAndPicksTheNewest)
{
    QString error;
    const auto items = Appcast::parse(QByteArray(sampleFeed), &error);
    ASSERT_TRUE(items.has_value()) << error.toStdString();
    ASSERT_EQ(items->size(), 3u); // the item without a version is left out
    EXPECT_EQ((*items)[0].version, QStringLiteral("1.2"));
    EXPECT_EQ((*items)[0].link, QUrl(QStringLiteral("https://example.org/releases/1.2")));
    EXPECT_EQ((*items)[1].version, QStringLiteral("1.10.0"));
    EXPECT_EQ((*items)[1].displayVersion, QStringLiteral("1.10"));
    // Without a <link>, the enclosure is where to get it.
    EXPECT_EQ((*items)[1].link, QUrl(QStringLiteral("https://example.org/Framewright-1.10.tar.gz")));
    EXPECT_EQ((*items)[2].version, QStringLiteral("1.9"));

    const auto newest = Appcast::newest(*items);
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->displayVersion, QStringLiteral("1.10"));
}

TEST(AppcastFeed, RefusesWhatIsNotAWellFormedFeed)
{
    const char* const bad[] = {
        "",
        "not xml at all",
        "<rss><channel><item><title>unclosed</channel></rss>",
        "<feed><entry/></feed>", // not RSS
        // The sparkle prefix must be declared.
        "<rss><channel><item><enclosure sparkle:version=\"2\"/></item></channel></rss>",
    };
    for (const char* text : bad) {
        QString error;
        EXPECT_FALSE(Appcast::parse(QByteArray(text), &error).has_value()) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(AppcastFeed, AnEmptyChannelHasNoNewestItem)
{
    QString error;
    const auto items = Appcast::parse(QByteArrayLiteral("<rss version=\"2.0\"><channel/></rss>"), &error);
    // An empty channel is a valid feed: parse() returns an empty list, not a failure, and newest()
    // then has nothing to return.
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->empty());
    EXPECT_FALSE(Appcast::newest(*items).has_value());
}

} // namespace
} // namespace fw
