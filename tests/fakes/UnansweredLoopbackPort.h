#pragma once

#include <QtGlobal>

#include <vector>

namespace kelvarn::fakes {

// A loopback port that never answers a connection attempt: its listener accepts nobody and its
// backlog is already full, so the system drops every new handshake and the caller waits for
// its own time-out. Lasts as long as the object.
class UnansweredLoopbackPort {
public:
    UnansweredLoopbackPort();
    ~UnansweredLoopbackPort();
    UnansweredLoopbackPort(const UnansweredLoopbackPort&) = delete;
    UnansweredLoopbackPort& operator=(const UnansweredLoopbackPort&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_queued; // connections that fill the backlog
    quint16 m_port = 0;
};

} // namespace kelvarn::fakes
