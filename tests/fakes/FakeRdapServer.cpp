/*
 * Serves one scripted HTTP answer per connection on loopback and records each request's path and
 * Accept header. Each accepted socket waits in readRequest until its head is complete, is then cut
 * off from further reads, logged, and answered at once or after the scripted delay. The answer
 * either carries a Content-Length body and closes, or streams spaces until the client disconnects.
 */
#include "fakes/FakeRdapServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace kelvarn::fakes {

FakeRdapServer::FakeRdapServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &FakeRdapServer::acceptConnections);
}

bool FakeRdapServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString FakeRdapServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/domain/").arg(port());
}

void FakeRdapServer::acceptConnections() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void FakeRdapServer::readRequest(QTcpSocket* socket) {
    // The whole head is small and arrives at once on loopback; wait until it is complete.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    // Returning leaves the bytes unread, so the next readyRead peeks at the grown head again.
    if (!head.contains("\r\n\r\n"))
        return;
    socket->readAll();
    // Drops the readyRead hook, so bytes after the head do not record a second request; the
    // disconnected-to-deleteLater link survives because its context is the socket.
    socket->disconnect(this);
    RdapRequest request;
    const QList<QByteArray> lines = head.split('\n');
    // For "GET /domain/example.com HTTP/1.1\r" the second space-separated word is
    // "/domain/example.com"; a line without it gives an empty path.
    request.path = lines.first().split(' ').value(1);
    // Header names match case-insensitively; mid(7) skips "accept:" and trimmed drops the space
    // and the trailing \r.
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("accept:"))
            request.accept = line.mid(7).trimmed();
    }
    m_requests.append(request);
    // The timer is tied to the socket, so a client that leaves before the delay gets no answer and
    // no call on a deleted socket.
    if (m_answer.delayMs > 0)
        QTimer::singleShot(m_answer.delayMs, socket, [this, socket] { answer(socket); });
    else
        answer(socket);
}

void FakeRdapServer::answer(QTcpSocket* socket) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_answer.status) + " Scripted\r\n" +
                      "Content-Type: application/rdap+json\r\nConnection: close\r\n";
    if (m_answer.endlessBody) {
        socket->write(head + "\r\n");
        const QByteArray chunk(64 * 1024, ' ');
        const auto refill = [socket, chunk] {
            // Keeps about four 64 KiB chunks queued; each bytesWritten tops the buffer up again,
            // so the body never ends while the client stays.
            while (socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
        return;
    }
    socket->write(head + "Content-Length: " + QByteArray::number(m_answer.body.size()) +
                  "\r\n\r\n" + m_answer.body);
    socket->disconnectFromHost();
}

} // namespace kelvarn::fakes
