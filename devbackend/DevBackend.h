#pragma once

#include "DevBackendOptions.h"
#include "ReleaseDelivery.h"

#include <QString>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace kelvarn::devbackend {

class BackendService;

// The stand-in backend as a real HTTP server on 127.0.0.1, serving on a thread of its own, so
// that tests can run it in-process and the executable can run it for the local run.
class DevBackend {
public:
    explicit DevBackend(DevBackendOptions options);
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // Binds and starts serving; returns the port (useful with port 0). Throws when it cannot.
    int start();
    void stop();

    QString baseUrl() const;
    qint64 addUser(const QString& account, const QString& password, const QString& mobile);
    // Offers a new release; a minimum version code above the client's makes its logins answer
    // tip 101 (update first).
    void publishRelease(int versionCode, const QString& versionName, int minimumVersionCode);
    // How release archives are handed out from now on (whole, held halfway, corrupted).
    void setReleaseDelivery(ReleaseDeliveryMode mode);

private:
    std::unique_ptr<BackendService> service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    int requestedPort_ = 0;
};

} // namespace kelvarn::devbackend
