#include "lookup/WhoisClient.h"

#include "lookup/DomainName.h"
#include "lookup/WhoisExchange.h"

#include <QCoro/QCoroSignal>

namespace kelvarn {

QCoro::Task<WhoisReply> whoisQuery(QString server, QString domain) {
    WhoisExchange exchange(WhoisServerAddress::parse(server),
                           (toAsciiDomainOrSelf(domain) + QStringLiteral("\r\n")).toUtf8());
    exchange.start();
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &WhoisExchange::finished);
    co_return exchange.takeReply();
}

} // namespace kelvarn
