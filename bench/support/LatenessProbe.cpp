/*
 * Measures event-loop lateness by restarting a clock at each tick and keeping the worst overrun.
 */
#include "support/LatenessProbe.h"

#include <algorithm>

namespace kelvarn::bench {

LatenessProbe::LatenessProbe(int intervalMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, intervalMs] {
        // With a 5 ms interval and a tick after 12 ms, 7 is recorded.
        m_worstMs = std::max(m_worstMs, m_clock.restart() - intervalMs);
    });
    m_clock.start();
    m_timer.start();
}

} // namespace kelvarn::bench
