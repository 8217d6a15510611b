/*
 * Runs one WHOIS query as a coroutine over a WhoisExchange and returns the exchange's reply.
 */
#include "lookup/WhoisClient.h"

#include "lookup/DomainName.h"
#include "lookup/WhoisExchange.h"

#include <QCoro/QCoroSignal>

namespace kelvarn {

QCoro::Task<WhoisReply> whoisQuery(QString server, QString domain) {
    return whoisQuery(WhoisServerAddress::parse(server), std::move(domain));
}

QCoro::Task<WhoisReply> whoisQuery(WhoisServerAddress server, QString domain) {
    WhoisExchange exchange(std::move(server),
                           (toAsciiDomainOrSelf(domain) + QStringLiteral("\r\n")).toUtf8());
    exchange.start();
    // The exchange may already be finished after start(); awaiting then would wait for a signal
    // already emitted.
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &WhoisExchange::finished);
    co_return exchange.takeReply();
}

} // namespace kelvarn
