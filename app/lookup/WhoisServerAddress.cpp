/*
 * Parses a user's WHOIS server text into host and port, and vets a referral host named in a reply.
 * A bracketed IPv6 address may carry a port, and so may a host with exactly one colon. Anything
 * else is the whole trimmed text on port 43.
 */
#include "lookup/WhoisServerAddress.h"

namespace kelvarn {

namespace {

// A port text of 1 to 65535; 0 when it is not one.
quint16 portNumber(QStringView text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // A port of 0 is never valid, so 0 serves as "no port". Text with a sign or any non-digit
    // fails toUInt and gives 0 as well.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : 0;
}

} // namespace

WhoisServerAddress WhoisServerAddress::parse(const QString& server) {
    const QString text = server.trimmed();
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            const QString host = text.mid(1, close - 1);
            const QStringView rest = QStringView(text).mid(close + 1);
            if (rest.isEmpty())
                return {host, DefaultPort};
            if (rest.startsWith(u':')) {
                if (const quint16 port = portNumber(rest.mid(1)))
                    return {host, port};
            }
        }
        // A bracket that is never closed, or a bad or missing port after "]", keeps the whole text
        // (brackets included) as the host, on port 43. For example "[::1]:0" or "[::1]x".
        return {text, DefaultPort};
    }
    const qsizetype colon = text.indexOf(u':');
    // More than one colon is a bare IPv6 address, which carries no port.
    if (colon > 0 && text.indexOf(u':', colon + 1) < 0) {
        if (const quint16 port = portNumber(QStringView(text).mid(colon + 1)))
            return {text.left(colon), port};
    }
    return {text, DefaultPort};
}

std::optional<WhoisServerAddress> WhoisServerAddress::referral(const QString& host) {
    const QString text = host.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // One character outside letters, digits, "-" and "." rejects the whole host.
    // QChar::isLetterOrNumber also accepts non-ASCII letters.
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.')
            return std::nullopt;
    }
    return WhoisServerAddress{text, referralPort};
}

} // namespace kelvarn
