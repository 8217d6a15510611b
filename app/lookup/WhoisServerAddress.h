#pragma once

#include <QString>

namespace kelvarn {

// Where a WHOIS server text points: "host", "host:port", "[v6-address]:port" or a bare IPv6
// address. Users point a suffix at their own relay this way; 43 when no port is given.
struct WhoisServerAddress {
    static constexpr quint16 DefaultPort = 43;

    QString host;
    quint16 port = DefaultPort;

    static WhoisServerAddress parse(const QString& server);
};

} // namespace kelvarn
