#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace kelvarn::bench {

// A periodic timer on the current thread's event loop that records the largest delay of a tick
// beyond its interval while the probe lives: how long the loop (the UI thread, in the program)
// was kept from its other work. Starts with the constructor.
class LatenessProbe {
public:
    explicit LatenessProbe(int intervalMs);

    qint64 worstMs() const { return m_worstMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worstMs = 0;
};

} // namespace kelvarn::bench
