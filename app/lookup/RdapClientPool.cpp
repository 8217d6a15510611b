/*
 * Lends each RDAP request a QNetworkAccessManager that has fewer than six requests in flight to
 * the same scheme, host and port. The pool is a static list of clients, and each client counts its
 * in-flight requests per connection key. lease() picks the first client with room for the key or
 * appends a new one. The Lease constructor raises that count and the Lease destructor lowers it.
 */
#include "lookup/RdapClientPool.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <vector>

namespace kelvarn {

struct PooledHttpClient {
    QPointer<QNetworkAccessManager> manager; // owned by the application object
    QHash<QString, int> requestsByHost;      // in flight
};

namespace {

// Qt's HTTP/1.1 connection limit per host and client.
constexpr int ConnectionsPerHost = 6;

std::vector<std::unique_ptr<PooledHttpClient>>& pooledClients() {
    static std::vector<std::unique_ptr<PooledHttpClient>> clients;
    return clients;
}

// Requests that share a Qt connection queue: the same scheme, host and port.
QString connectionKey(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == u"https" ? 443 : 80);
    return scheme + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(port);
}

PooledHttpClient& clientWithRoomFor(const QString& host) {
    auto& clients = pooledClients();
    for (const auto& client : clients) {
        // A client whose manager went with the application object is skipped rather than reused.
        if (client->manager && client->requestsByHost.value(host) < ConnectionsPerHost)
            return *client;
    }
    auto client = std::make_unique<PooledHttpClient>();
    client->manager = new QNetworkAccessManager(QCoreApplication::instance());
    clients.push_back(std::move(client));
    return *clients.back();
}

} // namespace

RdapClientPool::Lease::Lease(PooledHttpClient& client, QString host)
    : m_client(&client)
    , m_host(std::move(host)) {
    // The count rises as soon as the lease exists, so the next lease() call already sees this
    // request as busy.
    ++m_client->requestsByHost[m_host];
}

RdapClientPool::Lease::~Lease() {
    if (!m_client)
        return;
    auto busy = m_client->requestsByHost.find(m_host);
    // A count that reaches zero is removed, so the hash holds only the hosts with requests in
    // flight.
    if (busy != m_client->requestsByHost.end() && --busy.value() <= 0)
        m_client->requestsByHost.erase(busy);
}

// The moved-from lease is left with a null client, so its destructor releases nothing and each
// request is counted down once.
RdapClientPool::Lease::Lease(Lease&& other) noexcept
    : m_client(std::exchange(other.m_client, nullptr))
    , m_host(std::move(other.m_host)) {}

QNetworkAccessManager& RdapClientPool::Lease::client() const {
    return *m_client->manager;
}

RdapClientPool::Lease RdapClientPool::lease(const QUrl& url) {
    const QString host = connectionKey(url);
    return Lease(clientWithRoomFor(host), host);
}

} // namespace kelvarn
