/*
 * Owns a worker thread and a context object living on it; each job is posted to that object as a
 * blocking queued call, so the server is built, configured and deleted on the worker while the
 * caller waits.
 */
#include "fakes/FakeServerThread.h"

namespace kelvarn::fakes {

FakeServerThread::FakeServerThread(const std::function<void(FakeWhoisServer&)>& configure) {
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    runOnThread([&] {
        m_server = new FakeWhoisServer;
        configure(*m_server);
        if (!m_server->listen())
            qFatal("fake WHOIS server cannot listen");
    });
}

FakeServerThread::~FakeServerThread() {
    // The server and its sockets belong to the worker, so they are deleted there before the thread
    // stops.
    runOnThread([this] { delete m_server; });
    m_context->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

void FakeServerThread::runOnThread(const std::function<void()>& job) {
    QMetaObject::invokeMethod(m_context, job, Qt::BlockingQueuedConnection);
}

} // namespace kelvarn::fakes
