#pragma once

#include "query/StartPace.h"

#include <QtGlobal>

namespace kelvarn {

// How fast a run asks one registry server: the bound of rows its groups may have in flight, the
// pause before the next query and, once it has refused, the pace of query starts (StartPace).
// A registry that refuses (rate limit, ban) halves the bound and is left alone for a pause that
// grows, with jitter, while the refusals go on; meanwhile one query at a time probes whether it
// answers again. When it does, its queries start at the pace it tolerated; the bound stays the
// outer limit and is never left below the rows that pace keeps busy. After a stretch of answers
// the bound climbs back by one at a time: fast up to three quarters of the level where the
// refusals began, slower up to just below it, and slowest from there, as a ban costs far more
// than a cautious climb; never above the user's concurrency. A registry that never refuses is
// never slowed.
//
// Once a registry has refused, rows take turns: a row holds one from its first wait until it
// ends, and gives it back when refused, so that at most bound rows ask, and rows that waited out
// a pause do not all ask at once when it ends.
//
// Times are milliseconds of a steady clock, passed in by the caller.
class RegistryPacer {
public:
    // delayMs is the run's wait of a row before it asks.
    RegistryPacer(int ceiling, int delayMs, qint64 now);

    int bound() const { return m_bound; }
    int ceiling() const { return m_ceiling; }
    int refusals() const { return m_refusals; }
    // Queries a second its starts are paced at, 0 while it is asked freely.
    double pace() const { return m_pace.perSecond(); }
    // The pause in force at now, 0 when none.
    qint64 pauseLeft(qint64 now) const;
    // Whether a query may start at now: no pause in force, its moment in the pace has come, and
    // while refusals go on, no other query of this registry under way.
    bool mayAsk(qint64 now) const;
    // How long a query must wait at now for the pause to end and its moment in the pace.
    qint64 startWaitLeft(qint64 now) const;

    // Whether a row may take a turn at now: no pause in force and, once the registry has
    // refused, fewer turns held than the bound.
    bool mayTakeTurn(qint64 now) const;
    void takeTurn() { m_turns += 1; }
    void releaseTurn();

    void queryStarted(qint64 now);
    // A query that started at startedAt has ended at now, refused or not. jitter in [0, 1)
    // spreads the pause so that groups paused together do not return in step.
    void queryEnded(qint64 startedAt, qint64 now, bool refused, double jitter);

    static constexpr qint64 kFirstPauseMs = 1000;
    static constexpr qint64 kLongestPauseMs = 2000;
    static constexpr qint64 kRaiseStretchMs = 1000;

private:
    void refused(qint64 startedAt, qint64 now, double jitter);
    void answered(qint64 startedAt, qint64 now);
    void keepBoundForPace();

    int m_ceiling;
    int m_delayMs;
    int m_bound;
    int m_refusals = 0;
    int m_queriesOpen = 0;
    int m_turns = 0;
    // Refusals go on: from the first refusal until a query started after it is answered.
    bool m_refusing = false;
    qint64 m_refusingSince = 0;
    qint64 m_answeredSince;
    qint64 m_pauseMs = 0;
    qint64 m_pauseEnds = 0;
    qint64 m_lastRaise;
    // The bound when refusals last began; the climb slows down near it.
    int m_refusedAt = 0;
    StartPace m_pace;
};

} // namespace kelvarn
