/*
 * Decides when queries to a registry may start and how many may run at once, from whether the
 * registry answered or refused each one. A fresh refusal halves the bound on concurrent turns and
 * starts a jittered pause; further refused probes stretch the pause by half each time, up to a
 * limit. The first answer to a query started after the refusal ends the refusing state. While
 * queries are answered, the pace helper climbs and the bound rises by one per stretch of time,
 * more slowly near the level last refused. Every call takes the current time in milliseconds.
 */
#include "query/RegistryPacer.h"

#include <algorithm>

namespace kelvarn {

RegistryPacer::RegistryPacer(int ceiling, int delayMs, qint64 now)
    : m_ceiling(std::max(1, ceiling))
    , m_delayMs(std::max(0, delayMs))
    , m_bound(m_ceiling)
    , m_answeredSince(now)
    , m_lastRaise(now) {}

qint64 RegistryPacer::pauseLeft(qint64 now) const {
    return std::max<qint64>(0, m_pauseEnds - now);
}

bool RegistryPacer::mayAsk(qint64 now) const {
    // While refusing, no new query starts until every open one has ended, so only one probe is out
    // at a time.
    return startWaitLeft(now) == 0 && !(m_refusing && m_queriesOpen > 0);
}

qint64 RegistryPacer::startWaitLeft(qint64 now) const {
    return std::max(pauseLeft(now), m_pace.waitLeft(now));
}

bool RegistryPacer::mayTakeTurn(qint64 now) const {
    // The bound limits turns only after a refusal has been seen.
    return now >= m_pauseEnds && (m_refusals == 0 || m_turns < m_bound);
}

void RegistryPacer::releaseTurn() {
    m_turns = std::max(0, m_turns - 1);
}

void RegistryPacer::queryStarted(qint64 now) {
    m_queriesOpen += 1;
    m_pace.started(now);
}

void RegistryPacer::queryEnded(qint64 startedAt, qint64 now, bool refused, double jitter) {
    m_queriesOpen = std::max(0, m_queriesOpen - 1);
    if (refused)
        this->refused(startedAt, now, jitter);
    else
        answered(startedAt, now);
}

void RegistryPacer::refused(qint64 startedAt, qint64 now, double jitter) {
    m_refusals += 1;
    if (!m_refusing) {
        // Queries sent before the registry answered again belong to the refusals already
        // dealt with; only a fresh refusal lowers the bound.
        if (startedAt < m_answeredSince)
            return;
        m_refusing = true;
        m_refusingSince = now;
        m_refusedAt = m_bound;
        // Halving keeps at least one: 10 becomes 5, and 1 stays 1.
        m_bound = std::max(1, m_bound / 2);
        m_pauseMs = kFirstPauseMs;
        m_pace.refused(startedAt, now);
    } else if (startedAt >= m_refusingSince) {
        // A probe refused again: the registry still bans this address.
        m_pauseMs = std::min(m_pauseMs * 3 / 2, kLongestPauseMs);
    } else {
        return;
    }
    // A jitter of 0 gives 0.8 of the pause and a jitter of 1 gives 1.2; a 10,000 ms pause with a
    // jitter of 0.5 ends exactly 10,000 ms later.
    const auto spread = static_cast<qint64>(static_cast<double>(m_pauseMs) * (0.8 + 0.4 * jitter));
    m_pauseEnds = now + spread;
}

void RegistryPacer::answered(qint64 startedAt, qint64 now) {
    m_pace.answered(startedAt, now);
    if (m_refusing) {
        if (startedAt < m_refusingSince)
            return;
        m_refusing = false;
        m_answeredSince = now;
        m_lastRaise = now;
        m_pauseMs = 0;
        m_pace.resume(now);
        keepBoundForPace();
        return;
    }
    m_pace.climb(now);
    keepBoundForPace();
    if (m_bound >= m_ceiling)
        return;
    qint64 stretch = kRaiseStretchMs;
    // With the bound last refused at 8, a bound of 7 waits 16 stretches before rising, a bound of
    // 6 (8*3/4) waits 4, and lower bounds wait 1.
    if (m_bound >= m_refusedAt - 1)
        stretch *= 16;
    else if (m_bound >= m_refusedAt * 3 / 4)
        stretch *= 4;
    if (now - m_lastRaise >= stretch) {
        m_bound += 1;
        m_lastRaise = now;
    }
}

// The bound is the outer limit; below the rows the pace keeps busy it would set the rate.
void RegistryPacer::keepBoundForPace() {
    m_bound = std::max(m_bound, std::min(m_ceiling, m_pace.rowsToKeepUp(m_delayMs)));
}

} // namespace kelvarn
