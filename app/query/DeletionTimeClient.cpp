#include "query/DeletionTimeClient.h"

#include "lookup/DomainName.h"
#include "lookup/RegStatus.h"
#include "service/BackendEndpoints.h"

namespace kelvarn {

QCoro::Task<QHash<QString, LookupResult>> lookupDeletionTimes(QStringList domains) {
    QStringList normalized;
    normalized.reserve(domains.size());
    for (const QString& domain : domains)
        normalized.append(normalizeDomainInput(domain));
    // Empty when the request failed, so every name reads as not found.
    const QMap<QString, QString> dates = co_await backend::deletionDates(normalized);
    QHash<QString, LookupResult> results;
    for (const QString& name : std::as_const(normalized)) {
        const auto date = dates.constFind(name);
        const bool listed = date != dates.cend();
        LookupResult result;
        result.success = true;
        result.regStatus = RegStatus::Registered;
        result.suffix = suffixOf(name);
        result.deleteTime = listed ? *date : QString::fromUtf8("无");
        result.statusText = QString::fromUtf8(listed ? "已获取" : "未找到");
        results.insert(name, result);
    }
    co_return results;
}

} // namespace kelvarn
