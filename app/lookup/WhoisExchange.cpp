/*
 * Drives one WHOIS conversation through socket and timer signals: the connect time-out runs until
 * the socket connects, then the query is written and the timer restarts with the reply time-out,
 * while incoming bytes gather in a buffer capped at MaxReplyBytes. A close, an error, a time-out
 * or a full buffer all end in finish, which keeps only the first outcome, stops the timer,
 * detaches and aborts the socket and emits finished.
 */
#include "lookup/WhoisExchange.h"

#include "lookup/WhoisReplyReader.h"

namespace kelvarn {

namespace {
const QString ContentEmpty = QStringLiteral("content empty");
const QString NoAnswerToConnect = QStringLiteral("no answer to the connection attempt");
} // namespace

WhoisExchange::WhoisExchange(WhoisServerAddress address, QByteArray query)
    : m_address(std::move(address))
    , m_query(std::move(query)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    connect(&m_socket, &QTcpSocket::connected, this, &WhoisExchange::sendQuery);
    connect(&m_socket, &QTcpSocket::readyRead, this, &WhoisExchange::readAvailable);
    connect(&m_socket, &QTcpSocket::disconnected, this, &WhoisExchange::onClosed);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &WhoisExchange::onError);
    connect(&m_timer, &QTimer::timeout, this, &WhoisExchange::onTimeout);
}

void WhoisExchange::start() {
    m_timer.start(ConnectTimeoutMs);
    m_socket.connectToHost(m_address.host, m_address.port);
}

void WhoisExchange::sendQuery() {
    m_connected = true;
    m_socket.write(m_query);
    m_socket.flush();
    m_timer.start(ReplyTimeoutMs);
}

void WhoisExchange::readAvailable() {
    if (m_finished)
        return;
    // Reads at most the room left, so the buffer never exceeds MaxReplyBytes; a failed read (-1)
    // keeps the old size.
    const qsizetype room = MaxReplyBytes - m_buffer.size();
    const qsizetype wanted = std::min<qsizetype>(m_socket.bytesAvailable(), room);
    if (wanted > 0) {
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + wanted);
        const qint64 got = m_socket.read(m_buffer.data() + old, wanted);
        m_buffer.resize(old + std::max<qint64>(got, 0));
    }
    if (m_buffer.size() >= MaxReplyBytes)
        finishWithBuffer(ContentEmpty);
}

void WhoisExchange::onClosed() {
    readAvailable();
    finishWithBuffer(ContentEmpty);
}

void WhoisExchange::onError(QAbstractSocket::SocketError error) {
    readAvailable();
    // A peer that closes is the normal end of a WHOIS reply, not an error.
    finishWithBuffer(error == QAbstractSocket::RemoteHostClosedError ? ContentEmpty
                                                                     : m_socket.errorString());
}

void WhoisExchange::onTimeout() {
    // Without a connection there is nothing to read, so the time-out reports that the connection
    // attempt got no answer.
    if (!m_connected) {
        finish({QString(), NoAnswerToConnect});
        return;
    }
    readAvailable();
    finishWithBuffer(ContentEmpty);
}

void WhoisExchange::finishWithBuffer(const QString& emptyError) {
    // An empty buffer yields the caller's error text; any bytes count as a reply with no error.
    if (m_buffer.isEmpty())
        finish({QString(), emptyError});
    else
        finish({decodeWhoisReply(m_buffer), QString()});
}

void WhoisExchange::finish(WhoisReply reply) {
    if (m_finished)
        return;
    m_finished = true;
    m_reply = std::move(reply);
    m_buffer = QByteArray();
    m_timer.stop();
    // Signals from the aborted socket no longer reach this object.
    m_socket.disconnect(this);
    m_socket.abort();
    Q_EMIT finished();
}

} // namespace kelvarn
