/*
 * Runs a loopback WHOIS server: each socket waits for one full query line, which is recorded,
 * passed through the optional budget meter, and answered with the budget's refusal or with the
 * script chosen for the domain. The query log and counters sit behind a mutex so another thread
 * can read them; scripts and the budget are read without it. answer carries out the script's
 * behaviour, from a reply and close to an endless stream.
 */
#include "fakes/FakeWhoisServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace kelvarn::fakes {

namespace {
constexpr qint64 StreamLowWater = 64 * 1024;
}

FakeWhoisServer::FakeWhoisServer(QObject* parent)
    : QObject(parent) {
    // Batch runs open hundreds of connections at once; the default backlog of 50 would drop
    // some of them into the kernel's one-second SYN retry.
    m_server.setListenBacklogSize(1024);
    // Matches the pending-connection limit to the backlog, so a burst is not held back before
    // acceptConnections takes it.
    m_server.setMaxPendingConnections(1024);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeWhoisServer::acceptConnections);
}

bool FakeWhoisServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString FakeWhoisServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void FakeWhoisServer::setScriptForDomain(const QByteArray& domain, WhoisScript script) {
    // Keys are lowercased because readQuery looks scripts up by the lowercased, trimmed query.
    m_domainScripts.insert(domain.toLower(), std::move(script));
}

void FakeWhoisServer::setScriptForSuffix(const QByteArray& suffix, WhoisScript script) {
    m_suffixScripts.insert(suffix.toLower(), std::move(script));
}

QList<QByteArray> FakeWhoisServer::receivedQueries() const {
    QMutexLocker lock(&m_queriesMutex);
    return m_queries;
}

int FakeWhoisServer::refusedQueries() const {
    QMutexLocker lock(&m_queriesMutex);
    return m_refused;
}

int FakeWhoisServer::overLimitQueries() const {
    QMutexLocker lock(&m_queriesMutex);
    return m_overLimit;
}

void FakeWhoisServer::acceptConnections() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readQuery(socket); });
    }
}

void FakeWhoisServer::readQuery(QTcpSocket* socket) {
    // Until a whole line is buffered the partial query stays in the socket for the next readyRead.
    if (!socket->canReadLine())
        return;
    const QByteArray query = socket->readLine();
    // Only the first line counts; later bytes on this socket no longer reach readQuery.
    socket->disconnect(this);
    // Without a budget every query is answered.
    const BudgetMeter::Verdict verdict =
        m_budget ? m_budget->admit() : BudgetMeter::Verdict::Answer;
    {
        QMutexLocker lock(&m_queriesMutex);
        // Every query is recorded as sent, line end included, whether answered or refused.
        m_queries.append(query);
        if (verdict != BudgetMeter::Verdict::Answer)
            m_refused += 1;
        if (verdict == BudgetMeter::Verdict::OverLimit)
            m_overLimit += 1;
    }
    if (verdict != BudgetMeter::Verdict::Answer) {
        const WhoisBudget& budget = m_budget->budget();
        // Refusals skip the script lookup and any delay, and always reply then close.
        answer(socket, {WhoisScript::Behaviour::Reply,
                        verdict == BudgetMeter::Verdict::Banned ? budget.bannedReply
                                                                : budget.overLimitReply,
                        0});
        return;
    }
    // Trimming drops the \r\n, and lowercasing matches the keys the setters stored.
    const WhoisScript& script = scriptFor(query.trimmed().toLower());
    // The script is copied into the lambda, and the socket as context cancels the reply if the
    // client leaves first.
    if (script.delayMs > 0)
        QTimer::singleShot(script.delayMs, socket,
                           [this, socket, script] { answer(socket, script); });
    else
        answer(socket, script);
}

void FakeWhoisServer::answer(QTcpSocket* socket, const WhoisScript& script) {
    switch (script.behaviour) {
    case WhoisScript::Behaviour::Reply:
        socket->write(script.reply);
        socket->disconnectFromHost();
        break;
    // Writes the reply but keeps the connection open, so the client waits until it gives up or
    // closes.
    case WhoisScript::Behaviour::ReplyThenSilence:
        socket->write(script.reply);
        break;
    // Closes without writing anything.
    case WhoisScript::Behaviour::AcceptAndClose:
        socket->disconnectFromHost();
        break;
    case WhoisScript::Behaviour::EndlessStream: {
        // An empty chunk would never raise bytesToWrite and the loop below would not end, hence
        // the 4096-byte filler.
        const QByteArray chunk = script.reply.isEmpty() ? QByteArray(4096, 'x') : script.reply;
        const auto refill = [socket, chunk] {
            // Refills to at least 64 KiB queued on each bytesWritten, until the client
            // disconnects.
            while (socket->bytesToWrite() < StreamLowWater)
                socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
        break;
    }
    }
}

const WhoisScript& FakeWhoisServer::scriptFor(QByteArray domain) const {
    // An exact domain script wins over any suffix.
    if (const auto found = m_domainScripts.constFind(domain); found != m_domainScripts.cend())
        return *found;
    // Longest configured suffix first: strip one label at a time.
    for (qsizetype dot = domain.indexOf('.'); dot >= 0; dot = domain.indexOf('.', dot + 1)) {
        // For "a.b.example.co.uk" this tries "b.example.co.uk", "example.co.uk", "co.uk", then
        // "uk", so the longest configured suffix wins; a name without a dot goes straight to the
        // default.
        if (const auto found = m_suffixScripts.constFind(domain.mid(dot + 1));
            found != m_suffixScripts.cend())
            return *found;
    }
    return m_defaultScript;
}

} // namespace kelvarn::fakes
