/*
 * Turns an RSS update feed into version entries and picks the highest. parse() walks the XML and
 * hands each item to readItem(), which merges the item's child elements with its enclosure's
 * attributes. newest() then ranks the entries with compareVersions(), which reads each dotted
 * component through leadingNumber(). The check of feed addresses stands apart from this path, and
 * no call leaves state behind for the next.
 */
#include "core/app/Appcast.h"

#include <QHostAddress>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace fw::Appcast {

namespace {

// Elements are matched by this URI and not by their prefix, so a feed may bind it to another
// prefix.
const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

quint64 leadingNumber(QStringView component)
{
    // Stops at the first character that is not a digit: "12b3" gives 12 and "beta" gives 0.
    quint64 value = 0;
    for (QChar c : component) {
        if (c < u'0' || c > u'9')
            break;
        const quint64 digit = c.unicode() - '0';
        // Tested before multiplying, so a component too large for 64 bits sticks at the maximum
        // instead of wrapping round to a small number.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::numeric_limits<quint64>::max();
        value = value * 10 + digit;
    }
    return value;
}

// Reads one <item>; the reader stands on its start element.
Item readItem(QXmlStreamReader& xml)
{
    QString version;
    QString shortVersion;
    QUrl link;
    QUrl enclosure;
    // Each branch must consume its child up to the end tag, by reading its text or skipping it.
    // Otherwise the loop would take the child's end for the item's and stop early.
    while (xml.readNextStartElement()) {
        const bool sparkle = xml.namespaceUri() == sparkleNamespace;
        const QStringView name = xml.name();
        if (name == u"enclosure" && xml.namespaceUri().isEmpty()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Attributes fill only what is still empty, while the elements below overwrite, so a
            // non-empty element wins whichever comes first.
            if (version.isEmpty())
                version = attributes.value(sparkleNamespace, QStringLiteral("version")).toString().trimmed();
            if (shortVersion.isEmpty())
                shortVersion =
                    attributes.value(sparkleNamespace, QStringLiteral("shortVersionString")).toString().trimmed();
            enclosure = QUrl(attributes.value(QStringLiteral("url")).toString().trimmed());
            xml.skipCurrentElement();
        } else if (sparkle && name == u"version") {
            version = xml.readElementText().trimmed();
        } else if (sparkle && name == u"shortVersionString") {
            shortVersion = xml.readElementText().trimmed();
        } else if (name == u"link" && xml.namespaceUri().isEmpty()) {
            link = QUrl(xml.readElementText().trimmed());
        } else {
            xml.skipCurrentElement();
        }
    }
    Item item;
    // Each text stands in for the other, so version is empty only when both are, and parse() then
    // drops the item.
    item.version = version.isEmpty() ? shortVersion : version;
    item.displayVersion = shortVersion.isEmpty() ? version : shortVersion;
    item.link = link.isValid() && !link.isEmpty() ? link : enclosure;
    return item;
}

} // namespace

std::optional<std::vector<Item>> parse(const QByteArray& feed, QString* error)
{
    QXmlStreamReader xml(feed);
    std::vector<Item> items;
    bool sawRss = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"rss")
            sawRss = true;
        else if (xml.name() == u"item" && sawRss) {
            Item item = readItem(xml);
            if (!item.version.isEmpty())
                items.push_back(std::move(item));
        }
    }
    // An XML error anywhere discards the items read so far. An RSS feed without usable items is no
    // error and gives an empty list.
    if (xml.hasError() || !sawRss) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : QStringLiteral("The document is not an RSS feed.");
        return std::nullopt;
    }
    return items;
}

std::optional<Item> newest(const std::vector<Item>& items)
{
    const Item* best = nullptr;
    for (const Item& item : items)
        if (!best || compareVersions(item.version, best->version) > 0)
            best = &item;
    if (!best)
        return std::nullopt;
    return *best;
}

int compareVersions(const QString& a, const QString& b)
{
    const QList<QStringView> left = QStringView(a).trimmed().split(u'.');
    const QList<QStringView> right = QStringView(b).trimmed().split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 l = i < left.size() ? leadingNumber(left[i]) : 0;
        const quint64 r = i < right.size() ? leadingNumber(right[i]) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool isAcceptableFeedUrl(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme == u"http" && allowLoopbackHttp) {
        const QHostAddress address(url.host());
        return !address.isNull() && address.isLoopback();
    }
    return false;
}

} // namespace fw::Appcast
