#pragma once

#include <QString>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

// A loopback HTTP server whose replies overrun a client's limits, each a valid backend envelope
// once it has been read to its end:
//   GET/POST /slow  trickles a small body over several seconds, never pausing long
//   GET/POST /huge  sends a body of 12 MiB
class OverrunServer {
public:
    OverrunServer();
    ~OverrunServer();
    OverrunServer(const OverrunServer&) = delete;
    OverrunServer& operator=(const OverrunServer&) = delete;

    QString baseUrl() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};
