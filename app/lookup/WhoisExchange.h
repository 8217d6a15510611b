#pragma once

#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerAddress.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace kelvarn {

// One WHOIS conversation on one TCP connection: connect within the connect time-out, send the
// query, collect the reply until the server closes, an error, the reply time-out or the size
// limit, whichever comes first.
// Only the first outcome counts; the connection is dropped as soon as it is known.
class WhoisExchange : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 5000;
    // Name resolution and the connection attempt together; without it a server that never
    // answers the attempt holds a lookup for the system's connect time-out.
    static constexpr int ConnectTimeoutMs = 5000;
    // A server that keeps sending is cut off here and what arrived counts as its reply.
    static constexpr qsizetype MaxReplyBytes = 1024 * 1024;

    WhoisExchange(WhoisServerAddress address, QByteArray query);

    void start();
    bool isFinished() const { return m_finished; }
    WhoisReply takeReply() { return std::move(m_reply); }

Q_SIGNALS:
    void finished();

private:
    void sendQuery();
    void readAvailable();
    void onClosed();
    void onError(QAbstractSocket::SocketError error);
    void onTimeout();
    void finishWithBuffer(const QString& emptyError);
    void finish(WhoisReply reply);

    WhoisServerAddress m_address;
    QByteArray m_query;
    QTcpSocket m_socket;
    QTimer m_timer;
    QByteArray m_buffer;
    WhoisReply m_reply;
    bool m_connected = false;
    bool m_finished = false;
};

} // namespace kelvarn
