/*
 * Enforces a budget with a list of answer times from the last second and a ban deadline; admit
 * passes the meter's own clock to admitAt.
 */
#include "fakes/WhoisBudget.h"

namespace kelvarn::fakes {

BudgetMeter::BudgetMeter(WhoisBudget budget)
    : m_budget(std::move(budget)) {
    m_clock.start();
}

BudgetMeter::Verdict BudgetMeter::admit() {
    return admitAt(m_clock.elapsed());
}

BudgetMeter::Verdict BudgetMeter::admitAt(qint64 nowMs) {
    if (nowMs < m_banEnds)
        return Verdict::Banned;
    // Times at or before nowMs-1000 leave the window: with perSecond 2 and answers at 0 and 400, a
    // query at 1000 is answered, one at 900 starts a ban.
    while (!m_answered.isEmpty() && m_answered.first() <= nowMs - 1000)
        m_answered.removeFirst();
    if (m_answered.size() >= m_budget.perSecond) {
        m_banEnds = nowMs + m_budget.banMs;
        return Verdict::OverLimit;
    }
    m_answered.append(nowMs);
    return Verdict::Answer;
}

} // namespace kelvarn::fakes
