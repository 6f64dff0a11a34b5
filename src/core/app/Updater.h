#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace fw {

// Outcome of one update check.
struct UpdateCheckResult {
    enum class Status { upToDate, updateAvailable, failed };
    Status status = Status::failed;
    QString newestVersion; // display version of the feed's newest item
    QUrl link;             // where to get it (never fetched here)
    QString error;         // why the check failed
    bool userInitiated = false;
};

// The application's own software updater: reads an appcast-style RSS feed
// and compares its newest version with the running one. It never downloads
// or runs anything; it only reports. Main thread only.
class Updater final : public QObject {
    Q_OBJECT
public:
    // The user's settings file, ~/.config/Framewright/Framewright.conf.
    static std::unique_ptr<QSettings> settings();
    // The feed URL setting ("updateFeedURL"); empty unless the user sets one.
    static QUrl feedUrlFromSettings();

    Updater(QString currentVersion, QUrl feedUrl, QObject* parent = nullptr);
    ~Updater() override;

    // Starts the updater: with a usable feed, one quiet check in the
    // background (reported only when it finds a newer version).
    void start();
    bool isStarted() const { return m_started; }

    // True when a usable (HTTPS) feed is configured.
    bool canCheckForUpdates() const;
    // A check the user asked for: its outcome is always reported (a check
    // already under way is reported instead of starting another).
    void checkForUpdates();

    QString currentVersion() const { return m_currentVersion; }
    QUrl feedUrl() const { return m_feedUrl; }
    void setFeedUrl(const QUrl& url) { m_feedUrl = url; }
    // Tests serve feeds over plain HTTP on 127.0.0.1.
    void setAllowLoopbackHttp(bool allow) { m_allowLoopbackHttp = allow; }

signals:
    void checkFinished(const fw::UpdateCheckResult& result);

private:
    void beginCheck(bool userInitiated);
    void onReplyFinished();

    QString m_currentVersion;
    QUrl m_feedUrl;
    bool m_allowLoopbackHttp = false;
    bool m_started = false;
    bool m_userInitiated = false;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
};

} // namespace fw

Q_DECLARE_METATYPE(fw::UpdateCheckResult)
