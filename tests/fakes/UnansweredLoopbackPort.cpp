#include "fakes/UnansweredLoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvarn::fakes {

namespace {

constexpr int MaxQueued = 16;
constexpr int HandshakeWaitMs = 200; // a loopback handshake that is answered takes far less

sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Starts a connection to the port; true when the handshake completed, false when nobody
// answered it within HandshakeWaitMs. The socket is left open in both cases.
bool connectsInTime(int socketFd, quint16 port) {
    const sockaddr_in address = loopback(port);
    if (::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS)
        qFatal("loopback connect failed: %s", std::strerror(errno));
    pollfd waiting{socketFd, POLLOUT, 0};
    return ::poll(&waiting, 1, HandshakeWaitMs) > 0;
}

} // namespace

UnansweredLoopbackPort::UnansweredLoopbackPort() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("cannot listen on loopback: %s", std::strerror(errno));
    m_port = ntohs(address.sin_port);
    // Fill the backlog until a handshake goes unanswered; from then on every attempt waits.
    for (int i = 0; i < MaxQueued; ++i) {
        const int socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (!connectsInTime(socketFd, m_port)) {
            ::close(socketFd);
            return;
        }
        m_queued.push_back(socketFd);
    }
    qFatal("the loopback backlog never filled up");
}

UnansweredLoopbackPort::~UnansweredLoopbackPort() {
    for (const int socketFd : m_queued)
        ::close(socketFd);
    ::close(m_listener);
}

} // namespace kelvarn::fakes
