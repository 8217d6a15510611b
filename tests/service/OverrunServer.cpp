/*
 * Serves, from a loopback httplib server on its own thread, JSON envelope replies that overrun a
 * client's limits: the slow paths trickle single letters between head and tail, and the huge paths
 * send one large body. The constructor binds, starts listening and waits until the server runs, so
 * baseUrl is usable as soon as it returns; the destructor stops the server, then joins the thread.
 */
#include "OverrunServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace std::chrono_literals;

// Forty 100 ms pauses keep the slow reply running about four seconds, while no single pause
// exceeds 100 ms.
constexpr int slowPieces = 40;
constexpr auto slowPause = 100ms;
constexpr std::size_t hugeBytes = 12 * 1024 * 1024;

const std::string head = R"({"Code":10000,"Msg":"","Data":")";
const std::string tail = R"("})";

void answerSlowly(const httplib::Request&, httplib::Response& response) {
    // The provider counts its calls. Call 0 also writes the head. Calls 0 to 39 each write one
    // letter after a pause and pass on the write's result. Call 40 writes the tail and ends the
    // reply, so the body is the head, 40 letters and the tail.
    response.set_chunked_content_provider(
        "application/json", [piece = 0](std::size_t, httplib::DataSink& sink) mutable {
            if (piece == 0)
                sink.write(head.data(), head.size());
            if (piece++ < slowPieces) {
                std::this_thread::sleep_for(slowPause);
                return sink.write("x", 1);
            }
            sink.write(tail.data(), tail.size());
            sink.done();
            return true;
        });
}

void answerHugely(const httplib::Request&, httplib::Response& response) {
    // Letters that do not compress much: the server compresses for clients that ask, and a
    // client's own limit on inflated data must not be what ends the transfer.
    std::string body = head;
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < hugeBytes; ++i) {
        // A linear congruential step; its top eight bits, taken modulo 26, pick the next letter.
        state = state * 1664525u + 1013904223u;
        body += static_cast<char>('a' + (state >> 24) % 26);
    }
    body += tail;
    response.set_content(body, "application/json");
}

} // namespace

OverrunServer::OverrunServer()
    : server_(std::make_unique<httplib::Server>()) {
    for (const char* path : {"/slow", "/slow.png"}) {
        server_->Get(path, answerSlowly);
        server_->Post(path, answerSlowly);
    }
    for (const char* path : {"/huge", "/huge.png"}) {
        server_->Get(path, answerHugely);
        server_->Post(path, answerHugely);
    }
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(1ms);
}

OverrunServer::~OverrunServer() {
    // Stopping first makes listen_after_bind return; joining before that would wait forever.
    server_->stop();
    thread_.join();
}

QString OverrunServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}
