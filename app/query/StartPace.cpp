#include "query/StartPace.h"

#include <algorithm>
#include <cmath>

namespace kelvarn {

namespace {

// Answers between two steps of the climb: short far below the ceiling, longer near it.
constexpr qint64 kClimbStretchMs = 1000;
constexpr qint64 kNearCeilingStretchMs = 4 * kClimbStretchMs;
// Rows of turns beyond those the pace strictly needs, for delays that end late.
constexpr double kRowHeadroom = 1.25;
// Weight of the newest answer in the mean query time.
constexpr double kQueryMsWeight = 0.1;

} // namespace

qint64 StartPace::waitLeft(qint64 now) const {
    if (m_perSecond <= 0)
        return 0;
    return std::max<qint64>(0, static_cast<qint64>(std::ceil(m_nextStart - double(now))));
}

void StartPace::started(qint64 now) {
    if (m_perSecond <= 0)
        return;
    // Starts keep to a grid of slots one interval apart; a start that comes a little late keeps
    // its slot, so that timers firing late do not slow the pace, while a long wait earns no burst
    // beyond half an interval.
    const double interval = 1000.0 / m_perSecond;
    m_nextStart = std::max(m_nextStart, double(now) - interval / 2) + interval;
}

void StartPace::answered(qint64 startedAt, qint64 now) {
    const double took = double(now - startedAt);
    m_queryMs = m_queryMs > 0 ? m_queryMs + kQueryMsWeight * (took - m_queryMs) : took;
    m_answers.append(arrival(startedAt, now));
    const qint64 keptFrom =
        (m_refusedArrival >= 0 ? std::min(m_refusedArrival, now) : now) - 2 * kWindowMs;
    while (!m_answers.isEmpty() && m_answers.first() < keptFrom)
        m_answers.removeFirst();
}

void StartPace::refused(qint64 startedAt, qint64 now) {
    m_refusedArrival = arrival(startedAt, now);
    m_perSecondAtRefusal = m_perSecond;
}

int StartPace::answersInWindowBefore(qint64 at) const {
    return static_cast<int>(std::count_if(m_answers.cbegin(), m_answers.cend(), [at](qint64 t) {
        return t > at - kWindowMs && t <= at;
    }));
}

void StartPace::resume(qint64 now) {
    if (m_refusedArrival < 0)
        return;
    // Answers of queries still out at the refusal have come in by now, so the count is whole.
    const int answers = answersInWindowBefore(m_refusedArrival);
    const double before = m_perSecondAtRefusal;
    m_refusedArrival = -1;
    double tolerated = before;
    if (answers > 0)
        tolerated = before > 0 ? std::min<double>(answers, before) : answers;
    // Refused with no answer in the second before and not paced: nothing to go by yet.
    if (tolerated <= 0)
        return;
    m_tolerated = tolerated;
    const double ceiling = kShareOfTolerated * tolerated;
    m_perSecond = std::max(kSlowestPerSecond, before > 0 ? std::min(ceiling, before / 2) : ceiling);
    m_lastClimb = now;
    // The answered probe was the first query of the pace.
    m_nextStart = double(now) + 1000.0 / m_perSecond;
}

void StartPace::climb(qint64 now) {
    const double ceiling = kShareOfTolerated * m_tolerated;
    if (m_perSecond <= 0 || m_perSecond >= ceiling)
        return;
    const qint64 stretch =
        m_perSecond < 0.75 * m_tolerated ? kClimbStretchMs : kNearCeilingStretchMs;
    if (now - m_lastClimb < stretch)
        return;
    m_perSecond = std::min(ceiling, m_perSecond + std::max(1.0, m_tolerated / 20));
    m_lastClimb = now;
}

int StartPace::rowsToKeepUp(int delayMs) const {
    if (m_perSecond <= 0)
        return 0;
    return static_cast<int>(
        std::ceil(m_perSecond * (double(delayMs) + m_queryMs) / 1000.0 * kRowHeadroom));
}

} // namespace kelvarn
