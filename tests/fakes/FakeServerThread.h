#pragma once

#include "fakes/FakeWhoisServer.h"

#include <QThread>

#include <functional>

namespace kelvarn::fakes {

// Runs a FakeWhoisServer on a thread of its own, so that a client on the main event loop is
// measured without the server's work in its way. The server is configured and listening when
// the constructor returns, and stopped by the destructor.
class FakeServerThread {
public:
    explicit FakeServerThread(const std::function<void(FakeWhoisServer&)>& configure);
    ~FakeServerThread();
    FakeServerThread(const FakeServerThread&) = delete;
    FakeServerThread& operator=(const FakeServerThread&) = delete;

    const FakeWhoisServer& server() const { return *m_server; }

private:
    void runOnThread(const std::function<void()>& job);

    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; jobs run in its name
    FakeWhoisServer* m_server = nullptr;
};

} // namespace kelvarn::fakes
