#pragma once

#include "fakes/WhoisBudget.h"
#include "fakes/WhoisScript.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

namespace kelvarn::fakes {

// A WHOIS server on 127.0.0.1 that answers each query line by a script: the one set for the
// exact domain, else the one for its longest configured suffix, else the default script.
// Scripts are set before queries arrive; the record of queries may be read from any thread.
class FakeWhoisServer : public QObject {
    Q_OBJECT
public:
    explicit FakeWhoisServer(QObject* parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    // The server text a suffix setting or --whois option uses: "127.0.0.1:port".
    QString address() const;

    void setDefaultScript(WhoisScript script) { m_defaultScript = std::move(script); }
    void setScriptForDomain(const QByteArray& domain, WhoisScript script);
    void setScriptForSuffix(const QByteArray& suffix, WhoisScript script);

    // Holds the server to a registry's query budget: queries past it, and every query of the
    // ban that follows, get the budget's refusal instead of their script.
    void setBudget(WhoisBudget budget) { m_budget.emplace(std::move(budget)); }

    // Every query received, as sent (with its line end).
    QList<QByteArray> receivedQueries() const;
    // How many of them the budget refused.
    int refusedQueries() const;
    // How many of those were past the budget, each starting a ban (the rest came during one).
    int overLimitQueries() const;

private:
    void acceptConnections();
    void readQuery(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const WhoisScript& script);
    const WhoisScript& scriptFor(QByteArray domain) const;

    QTcpServer m_server;
    WhoisScript m_defaultScript;
    QHash<QByteArray, WhoisScript> m_domainScripts;
    QHash<QByteArray, WhoisScript> m_suffixScripts;
    std::optional<BudgetMeter> m_budget;
    int m_refused = 0;
    int m_overLimit = 0;
    mutable QMutex m_queriesMutex;
    QList<QByteArray> m_queries;
};

} // namespace kelvarn::fakes
