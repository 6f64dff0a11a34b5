/*
 * Fetches the update feed and reports how its newest version compares with the running one.
 * start() makes a quiet check and checkForUpdates() one for the user; both go through
 * beginCheck(), and onReplyFinished() turns the reply into a result and emits it. m_reply is set
 * exactly while a request is under way, which keeps checks to one at a time. m_userInitiated
 * belongs to that request and may be raised before it ends.
 */
#include "core/app/Updater.h"

#include "core/app/Appcast.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

namespace fw {

namespace {
constexpr int transferTimeoutMs = 30'000;
}

std::unique_ptr<QSettings> Updater::settings()
{
    // Named in full: the organisation is left unset so that the store stays
    // directly in the application's data folder.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Framewright"),
                                       QStringLiteral("Framewright"));
}

QUrl Updater::feedUrlFromSettings()
{
    const QString text = settings()->value(QStringLiteral("updateFeedURL")).toString().trimmed();
    return text.isEmpty() ? QUrl() : QUrl(text);
}

Updater::Updater(QString currentVersion, QUrl feedUrl, QObject* parent)
    : QObject(parent), m_currentVersion(std::move(currentVersion)), m_feedUrl(std::move(feedUrl))
{
}

Updater::~Updater() = default;

void Updater::start()
{
    if (m_started)
        return;
    // Set even without a usable feed, so a feed configured later is checked only through
    // checkForUpdates().
    m_started = true;
    if (canCheckForUpdates())
        beginCheck(false);
}

bool Updater::canCheckForUpdates() const
{
    return Appcast::isAcceptableFeedUrl(m_feedUrl, m_allowLoopbackHttp);
}

void Updater::checkForUpdates()
{
    if (m_reply) {
        // A quiet check is under way; report its outcome to the user instead.
        m_userInitiated = true;
        return;
    }
    if (!Appcast::isAcceptableFeedUrl(m_feedUrl, m_allowLoopbackHttp)) {
        UpdateCheckResult result;
        result.error = QStringLiteral("No secure update feed is configured.");
        result.userInitiated = true;
        emit checkFinished(result);
        return;
    }
    beginCheck(true);
}

void Updater::beginCheck(bool userInitiated)
{
    // Created with the first check, so a run without a usable feed never makes one.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_feedUrl);
    // Never follow a redirect from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Framewright/%1").arg(m_currentVersion));
    m_userInitiated = userInitiated;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &Updater::onReplyFinished);
}

void Updater::onReplyFinished()
{
    // m_reply is cleared before the result goes out, so a receiver may start the next check from
    // its slot. The reply is still emitting finished, hence deleteLater() and not delete.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    UpdateCheckResult result;
    result.userInitiated = m_userInitiated;
    m_userInitiated = false;

    // This is the address after any redirects. The redirect policy still lets HTTP lead to HTTP,
    // so with loopback HTTP allowed this test is what rejects a move to another host.
    const QUrl finalUrl = reply->url();
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (!Appcast::isAcceptableFeedUrl(finalUrl, m_allowLoopbackHttp)) {
        result.error = QStringLiteral("The update feed was redirected to an insecure address.");
    } else {
        QString parseError;
        // The result starts out as failed, so the error branches set only the text. With 1.9
        // running, a newest version of 1.10 gives updateAvailable and 1.9 gives upToDate; a feed
        // that names no version also counts as upToDate, with newestVersion left empty.
        const auto items = Appcast::parse(reply->readAll(), &parseError);
        if (!items) {
            result.error = QStringLiteral("The update feed could not be read: %1").arg(parseError);
        } else if (const auto newest = Appcast::newest(*items);
                   newest && Appcast::compareVersions(newest->version, m_currentVersion) > 0) {
            result.status = UpdateCheckResult::Status::updateAvailable;
            result.newestVersion = newest->displayVersion;
            result.link = newest->link;
        } else {
            result.status = UpdateCheckResult::Status::upToDate;
            if (newest)
                result.newestVersion = newest->displayVersion;
        }
    }
    // Emitted for quiet checks too, whatever the outcome; receivers tell them apart by
    // userInitiated.
    emit checkFinished(result);
}

} // namespace fw
