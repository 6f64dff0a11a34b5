#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace fw {

// Keeps one running instance per user and store file. The first instance
// holds a lock file and listens on a local socket; a later launch asks it for
// a new window instead of opening the store a second time. A lock or socket
// left behind by a crashed instance is recognised and replaced.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary,    // this process owns the store; newWindowRequested() may follow
        forwarded,  // a running instance opened a window; this process should end
        unreachable // another instance holds the store but did not answer
    };

    // A per-user socket path for the store file, in the runtime folder.
    static QString serverNameFor(const QString& storePath);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocks for at most the connect time-out. On unreachable, *error says why.
    Claim claim(QString* error);

    QString serverName() const { return m_serverName; }
    QString lockFilePath() const { return m_serverName + QStringLiteral(".lock"); }
    // How long a later launch waits for the running instance (default 5 s).
    void setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }

signals:
    void newWindowRequested();

private:
    Claim forward(QString* error);
    void onNewConnection();
    void onClientReadyRead(QLocalSocket* socket);

    QString m_serverName;
    int m_connectTimeoutMs = 5000;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace fw
