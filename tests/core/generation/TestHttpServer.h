/*
 * Request bytes gather in a buffer kept per connection until the headers and the announced body
 * are complete; the request is then recorded and answered, held or left open. The reply is built
 * from the public fields when it is sent, so they must be set before the request arrives, or
 * before release() for a held one. Everything runs from socket signals, so the owning thread has
 * to run its event loop.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <vector>

namespace fw::test {

// A one-reply-per-connection HTTP/1.1 server on 127.0.0.1 for the chat client:
// records each request it receives and answers with the configured reply, or
// never answers when `silent` is set, or answers only on release() when `hold` is set.
class TestHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    int status = 200;
    QByteArray reason = "OK";
    QByteArray replyBody;
    QByteArray extraHeaders; // whole lines, each ending in "\r\n"
    bool silent = false;
    bool hold = false;

    TestHttpServer()
    {
        // Port 0 lets the system pick a free port, which baseURL() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Owned by the readyRead handler, so partial data lives as long as the
                // connection's socket.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { onData(socket, *buffer); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    const std::vector<Request>& requests() const { return m_requests; }

    // Sends the configured reply to every connection held so far.
    void release()
    {
        for (const auto& socket : m_held)
            if (socket)
                reply(socket);
        m_held.clear();
    }

    void answer(int code, const QByteArray& body, const QByteArray& reasonPhrase = "Status")
    {
        status = code;
        replyBody = body;
        reason = reasonPhrase;
    }

private:
    void onData(QTcpSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        // TCP may deliver a request in pieces; the buffer stays as it is until the blank line
        // arrives.
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 60 and a length of 10, 74 bytes are
        // needed. Until then nothing is recorded, and the headers are parsed again on the next
        // data.
        if (buffer.size() - (headerEnd + 4) < length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.clear();
        m_requests.push_back(request);
        if (silent)
            return;
        if (hold) {
            m_held.push_back(socket);
            return;
        }
        reply(socket);
    }

    void reply(QTcpSocket* socket)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        out += "Content-Type: application/json\r\n";
        out += extraHeaders;
        out += "Content-Length: " + QByteArray::number(replyBody.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += replyBody;
        socket->write(out);
        // Closes only after the pending bytes are written, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::vector<Request> m_requests;
    std::vector<QPointer<QTcpSocket>> m_held;
};

} // namespace fw::test
