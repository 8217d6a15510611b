#include "query/DeletionTimeClient.h"

#include "lookup/DomainName.h"
#include "lookup/RegStatus.h"
#include "service/BackendEndpoints.h"

namespace kelvarn {
namespace {

LookupResult pendingResult(const QString& domain) {
    LookupResult result;
    result.success = false;
    result.regStatus = RegStatus::Failed;
    result.suffix = suffixOf(domain);
    return result;
}

} // namespace

QCoro::Task<QHash<QString, LookupResult>> lookupDeletionTimes(QStringList domains) {
    QHash<QString, LookupResult> results;
    QStringList normalized;
    normalized.reserve(domains.size());
    for (const QString& domain : domains) {
        const QString name = normalizeDomainInput(domain);
        results.insert(name, pendingResult(name));
        normalized.append(name);
    }
    try {
        const QMap<QString, QString> dates = co_await backend::deletionDates(normalized);
        for (auto it = results.begin(); it != results.end(); ++it) {
            const auto date = dates.constFind(it.key());
            const bool listed = date != dates.cend();
            it->deleteTime = listed ? *date : QString::fromUtf8("无");
            it->statusText = QString::fromUtf8(listed ? "已获取" : "未找到");
            it->regStatus = RegStatus::Registered;
            it->success = true;
        }
    } catch (const std::exception& error) {
        for (LookupResult& result : results) {
            result.deleteTime = QString::fromUtf8("查询失败");
            result.statusText = QString::fromUtf8("查询失败");
            result.regStatus = RegStatus::Failed;
            result.success = false;
            result.error = QString::fromUtf8(error.what());
        }
    }
    co_return results;
}

QCoro::Task<ApiEnvelope> sendCompletionNotice() {
    return backend::searchEndNotice();
}

} // namespace kelvarn
