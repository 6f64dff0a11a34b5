#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace fw {

// The pieces of an appcast-style RSS update feed the updater needs. Pure
// functions, no network.
namespace Appcast {

struct Item {
    QString version;        // compared with the running version
    QString displayVersion; // shown to the user (short version string when given)
    QUrl link;              // the item's page, else its enclosure
};

// Every item of an RSS feed that names a version, through the enclosure's
// sparkle:version / sparkle:shortVersionString attributes or the item's
// elements of those names. nullopt with the reason in *error when the
// document is not a well-formed feed.
std::optional<std::vector<Item>> parse(const QByteArray& feed, QString* error);

// The item with the highest version (the first of equals), or nullopt.
std::optional<Item> newest(const std::vector<Item>& items);

// Compares dotted version texts numerically component by component ("1.10" is
// after "1.9"; missing components count as 0, so "1.0" equals "1.0.0"). Each
// component counts by its leading digits; anything else in it is ignored.
// Returns <0, 0 or >0.
int compareVersions(const QString& a, const QString& b);

// Feeds are read over HTTPS only. Plain HTTP to a loopback address is accepted
// when allowLoopbackHttp is set (tests run a local server).
bool isAcceptableFeedUrl(const QUrl& url, bool allowLoopbackHttp = false);

} // namespace Appcast
} // namespace fw
