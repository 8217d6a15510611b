#include "DevBackend.h"

#include "BackendService.h"

#include <QDir>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace kelvarn::devbackend {
namespace {

constexpr const char* host = "127.0.0.1";
constexpr std::size_t maxRequestBytes = 8 * 1024 * 1024;

} // namespace

DevBackend::DevBackend(DevBackendOptions options)
    : requestedPort_(options.port) {
    if (options.stateDir.isEmpty() || !QDir().mkpath(options.stateDir))
        throw std::runtime_error("cannot use state folder " + options.stateDir.toStdString());
    service_ = std::make_unique<BackendService>(std::move(options));
}

DevBackend::~DevBackend() {
    stop();
}

int DevBackend::start() {
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(maxRequestBytes);
    // The library's default also sets SO_REUSEPORT, with which a second stand-in binds the same
    // port without complaint and the kernel shares the requests between the two. Address reuse
    // alone still lets a restart take the port at once.
    server_->set_socket_options([](auto socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    service_->registerRoutes(*server_);
    port_ = requestedPort_ == 0
                ? server_->bind_to_any_port(host)
                : (server_->bind_to_port(host, requestedPort_) ? requestedPort_ : -1);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + std::string(host) + ":" +
                                 std::to_string(requestedPort_) + " (is the port in use?)");
    service_->setBaseUrl(baseUrl());
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([server = server_.get(), ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // The server ignores stop() until its accept loop runs, so a start followed at once by a
    // stop would leave the thread listening for ever.
    while (!server_->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void DevBackend::stop() {
    if (!server_)
        return;
    // A download held halfway would keep its handler, and so the server, from ending.
    service_->setReleaseDelivery(ReleaseDeliveryMode::Whole);
    server_->stop();
    if (thread_.joinable())
        thread_.join();
    server_.reset();
}

QString DevBackend::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

qint64 DevBackend::addUser(const QString& account, const QString& password, const QString& mobile) {
    return service_->addUser(account, password, mobile);
}

void DevBackend::publishRelease(int versionCode, const QString& versionName,
                                int minimumVersionCode) {
    service_->publishRelease(versionCode, versionName, minimumVersionCode);
}

void DevBackend::setReleaseDelivery(ReleaseDeliveryMode mode) {
    service_->setReleaseDelivery(mode);
}

} // namespace kelvarn::devbackend
