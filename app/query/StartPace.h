#pragma once

#include <QList>
#include <QtGlobal>

namespace kelvarn {

// How far apart the queries to one registry server start once it has refused. On a fast line a
// query takes next to no time, so a bound on rows in flight does not bound the rate; the rate is
// what a registry counts. When it answers again after refusing, the pace is set a little under
// the number of queries it answered in the second before the refusal, or, when it refused while
// already paced, at half the pace in force and never again above nine tenths of that pace. After
// stretches of answers the pace climbs back, slower near that ceiling, never past it: a ban costs
// far more than the last few queries a second. Until the first refusal nothing is paced.
//
// Times are milliseconds of a steady clock, passed in by the caller.
class StartPace {
public:
    // Queries a second, 0 while the registry is asked freely.
    double perSecond() const { return m_perSecond; }
    // How long a query must wait at now for its moment in the pace.
    qint64 waitLeft(qint64 now) const;
    void started(qint64 now);

    // A query that started at startedAt was answered at now.
    void answered(qint64 startedAt, qint64 now);
    // The first refusal of a query that started at startedAt and ended at now.
    void refused(qint64 startedAt, qint64 now);
    // The registry answers again after refusing: the pace for what it tolerated.
    void resume(qint64 now);
    // One step of the climb after answers at now.
    void climb(qint64 now);

    // Rows that keep up the pace when each also waits delayMs before it asks, with room for
    // timers that fire late; 0 while nothing is paced.
    int rowsToKeepUp(int delayMs) const;

    static constexpr qint64 kWindowMs = 1000;
    static constexpr double kShareOfTolerated = 0.9;
    // The slowest pace: one query per longest pause of a ban.
    static constexpr double kSlowestPerSecond = 0.5;

private:
    // Where a query reached the registry, as seen from here: halfway through it.
    static qint64 arrival(qint64 startedAt, qint64 endedAt) { return (startedAt + endedAt) / 2; }
    int answersInWindowBefore(qint64 at) const;

    double m_perSecond = 0;
    // The pace at or above which the registry refused last, and the ceiling of the climb.
    double m_tolerated = 0;
    double m_perSecondAtRefusal = 0;
    // Start of the query slot now due: a query may start from then on.
    double m_nextStart = 0;
    qint64 m_lastClimb = 0;
    // Arrivals of answered queries: the last window's, and while a refusal is pending, those of
    // the window before it.
    QList<qint64> m_answers;
    qint64 m_refusedArrival = -1;
    // A moving mean of how long an answered query takes.
    double m_queryMs = 0;
};

} // namespace kelvarn
