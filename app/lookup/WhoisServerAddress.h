#pragma once

#include <QString>

#include <optional>

namespace kelvarn {

// Where a WHOIS server text points: "host", "host:port", "[v6-address]:port" or a bare IPv6
// address. Users point a suffix at their own relay this way; 43 when no port is given.
struct WhoisServerAddress {
    static constexpr quint16 DefaultPort = 43;
    // The port on which registrar referral hosts are asked: the WHOIS port, or a loopback
    // fake's port in tests.
    static inline quint16 referralPort = DefaultPort;

    QString host;
    quint16 port = DefaultPort;

    static WhoisServerAddress parse(const QString& server);
    // A registrar's server named in a registry's reply. Anyone on the unauthenticated path can
    // write that text, so it is honoured only as a plain host name (letters, digits, "-" and
    // "."), asked on the referral port; a port, an address in brackets or a URL gives none.
    static std::optional<WhoisServerAddress> referral(const QString& host);
};

} // namespace kelvarn
