/*
 * Decides by a lock file whether this process is the first for its store, and passes the launch on
 * if it is not. claim() either takes the lock and listens on the local socket, or calls forward(),
 * which sends one command line and waits for the acknowledgement. On the listening side
 * onNewConnection() hands each client to onClientReadyRead(), which emits the request and answers.
 * The lock alone settles ownership; the socket only carries the message.
 */
#include "core/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace fw {

namespace {

// The newline is part of the protocol: both sides wait for a whole line before comparing it.
const QByteArray newWindowCommand = "new-window\n";
const QByteArray acknowledgement = "ok\n";
constexpr qint64 maxCommandLength = 64;

} // namespace

QString SingleInstance::serverNameFor(const QString& storePath)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Made absolute first, so launches from different working folders agree on the name. Sixteen
    // hex digits of the hash keep the socket path short, however long the store's path is.
    const QString absolute = QFileInfo(storePath).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(
        QStringLiteral("framewright-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(digest)));
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file before the lock goes
}

SingleInstance::Claim SingleInstance::claim(QString* error)
{
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    // Does not wait. LockFailedError means that another process holds the lock, so there is
    // someone to ask; other errors mean the file itself could not be used.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return forward(error);
        if (error)
            *error = QStringLiteral("The lock file %1 could not be created.").arg(lockFilePath());
        return Claim::unreachable;
    }

    // We hold the lock, so a socket at this path is a crashed instance's.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    // Access options take effect only when set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        if (error)
            *error = QStringLiteral("Could not listen on %1: %2").arg(m_serverName, m_server->errorString());
        // The lock is given up along with the server; otherwise later launches would find it held
        // with nobody listening.
        delete m_server;
        m_server = nullptr;
        m_lock->unlock();
        return Claim::unreachable;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Claim::primary;
}

SingleInstance::Claim SingleInstance::forward(QString* error)
{
    // The running instance may still be starting up: retry until the deadline.
    QDeadlineTimer deadline(m_connectTimeoutMs);
    QString reason = QStringLiteral("it does not accept connections");
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        // One deadline covers connecting and the answer, so the time-out bounds both together. The
        // wait is at least 1 ms even when the deadline has just passed.
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(newWindowCommand);
            socket.flush();
            while (!socket.canReadLine() && !deadline.hasExpired()
                   && socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            }
            if (socket.canReadLine() && socket.readLine() == acknowledgement)
                return Claim::forwarded;
            // No retry once connected: the command may already have been carried out, and sending
            // it again could open a second window.
            reason = QStringLiteral("it did not answer");
            break;
        }
        if (deadline.hasExpired())
            break;
        // A refused connection fails at once, so the pause keeps the loop from spinning.
        QThread::msleep(50);
    }
    if (error)
        *error = reason;
    return Claim::unreachable;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onClientReadyRead(socket); });
        // Data may have arrived before readyRead was connected, and no further signal would
        // announce it.
        if (socket->bytesAvailable() > 0)
            onClientReadyRead(socket);
    }
}

void SingleInstance::onClientReadyRead(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // An unfinished line may still grow, so it is left in the buffer, but a client that sends
        // more than 64 bytes without a newline is cut off.
        if (socket->bytesAvailable() > maxCommandLength)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxCommandLength + 1);
    if (line == newWindowCommand) {
        emit newWindowRequested();
        socket->write(acknowledgement);
        socket->flush();
    }
    // One command per connection. An unknown one gets no answer, only the disconnect; an
    // acknowledgement still pending is written before the socket closes.
    socket->disconnectFromServer();
}

} // namespace fw
