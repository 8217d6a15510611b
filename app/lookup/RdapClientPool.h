#pragma once

#include <QString>

class QNetworkAccessManager;
class QUrl;

namespace kelvarn {

struct PooledHttpClient;

// HTTP clients for RDAP requests, so that no request waits in a client's queue. A Qt HTTP client
// opens at most six HTTP/1.1 connections to one host and queues every further request while
// that request's time limits already run; a sweep keeps up to a hundred lookups in flight
// against one registry. The pool lends each request a client with a free connection to its
// host and makes another client when all are busy. Clients stay until the application object
// goes (destroying one waits for its thread); use the pool from the application's thread only.
class RdapClientPool {
public:
    // One request's hold on a connection of a client; the connection is free again when the
    // lease goes. Keep it until the reply is finished and gone.
    class Lease {
    public:
        Lease(PooledHttpClient& client, QString host);
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        QNetworkAccessManager& client() const;

    private:
        PooledHttpClient* m_client;
        QString m_host;
    };

    // A client that can open a connection to the url's host at once.
    static Lease lease(const QUrl& url);
};

} // namespace kelvarn
