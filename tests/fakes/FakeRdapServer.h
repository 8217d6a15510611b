#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace kelvarn::fakes {

// One scripted RDAP answer.
struct RdapAnswer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;          // wait this long after the request before answering
    bool endlessBody = false; // after the head, send body bytes until the client leaves
};

// A request as the fake RDAP server saw it.
struct RdapRequest {
    QByteArray path;
    QByteArray accept;
};

// A minimal HTTP/1.1 server on 127.0.0.1 that answers every GET with the scripted answer and
// closes the connection.
class FakeRdapServer : public QObject {
    Q_OBJECT
public:
    explicit FakeRdapServer(QObject* parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    // Base URL for a suffix setting or --rdap option: "http://127.0.0.1:port/domain/".
    QString baseUrl() const;

    void setAnswer(RdapAnswer answer) { m_answer = std::move(answer); }
    const QList<RdapRequest>& requests() const { return m_requests; }

private:
    void acceptConnections();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    RdapAnswer m_answer;
    QList<RdapRequest> m_requests;
};

} // namespace kelvarn::fakes
