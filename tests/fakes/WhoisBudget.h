#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

namespace kelvarn::fakes {

// A registry's limit on one address, as a fake WHOIS server enforces it: at most perSecond
// queries within any second; a query past that is refused as over the limit and starts a ban
// during which every query is refused, for banMs from that query (queries during the ban do not
// prolong it). Refused queries do not count against the budget.
struct WhoisBudget {
    int perSecond = 50;
    int banMs = 10000;
    // Reads as rate-limited (9) to the reply reader.
    QByteArray overLimitReply = "Query rate limit exceeded. Please slow down.\r\n";
    // A ban notice the reply reader does not know (it reads as 5).
    QByteArray bannedReply =
        "Access denied: too many queries from your address, try again later.\r\n";
};

// Decides, query by query, whether a budget lets it through.
class BudgetMeter {
public:
    enum class Verdict { Answer, OverLimit, Banned };

    explicit BudgetMeter(WhoisBudget budget);
    const WhoisBudget& budget() const { return m_budget; }

    Verdict admit();
    Verdict admitAt(qint64 nowMs);

private:
    WhoisBudget m_budget;
    QElapsedTimer m_clock;
    QList<qint64> m_answered; // times of the answered queries of the last second
    qint64 m_banEnds = -1;
};

} // namespace kelvarn::fakes
