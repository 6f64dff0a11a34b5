/*
 * Collects the bytes of each connection until the request head is complete, then sends one fixed
 * reply and closes. It works through signals, so the thread that created it must run its event
 * loop for a request to be answered.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace fw::test {

// A one-route HTTP server on 127.0.0.1 that answers every request with the
// same status and body, and counts the requests.
class LocalHttpServer final : public QTcpServer {
public:
    LocalHttpServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        // Port 0 lets the system pick a free port, which url() reads back through serverPort(), so
        // several servers can run at once without colliding.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
    }

    QUrl url(const QString& path = QStringLiteral("/appcast.xml")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    int requestCount() const { return m_requests; }

private:
    void onNewConnection()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_pending[socket] += socket->readAll();
                // A request may arrive in several pieces. The blank line ends its head; a body is
                // not waited for.
                if (!m_pending[socket].contains("\r\n\r\n"))
                    return;
                m_pending.remove(socket);
                ++m_requests;
                QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\n";
                reply += "Content-Type: application/rss+xml\r\n";
                reply += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
                reply += "Connection: close\r\n\r\n" + m_body;
                socket->write(reply);
                // Closes after the written reply has gone out.
                socket->disconnectFromHost();
            });
        }
    }

    int m_status;
    QByteArray m_body;
    int m_requests = 0;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace fw::test
