/*
 * Asks the backend for the deletion dates of a batch of names in one request. Each normalised name
 * gets one LookupResult. When the request reports a failure, every name fails with that reason.
 * Otherwise each name is marked registered and successful, with its listed date or "无".
 */
#include "query/DeletionTimeClient.h"

#include "lookup/DomainName.h"
#include "lookup/RegStatus.h"
#include "service/BackendEndpoints.h"

namespace kelvarn {

namespace {

// A good answer counts as Registered and successful whether or not the name was listed. Only
// deleteTime and statusText tell the two cases apart.
LookupResult answeredDeletionTime(const QString& name, const QMap<QString, QString>& dates) {
    const auto date = dates.constFind(name);
    const bool listed = date != dates.cend();
    LookupResult result;
    result.success = true;
    result.regStatus = RegStatus::Registered;
    result.suffix = suffixOf(name);
    result.deleteTime = listed ? *date : QString::fromUtf8("无");
    result.statusText = QString::fromUtf8(listed ? "已获取" : "未找到");
    return result;
}

} // namespace

LookupResult failedDeletionTime(const QString& name, const QString& error) {
    LookupResult result;
    result.success = false;
    result.regStatus = RegStatus::Failed;
    result.suffix = suffixOf(name);
    // The failed row shows the failed-status text in both the date and the status column. The
    // reason is kept in error for the retry summary.
    result.deleteTime = statusText(RegStatus::Failed);
    result.statusText = statusText(RegStatus::Failed);
    result.error = error;
    return result;
}

QCoro::Task<QHash<QString, LookupResult>> lookupDeletionTimes(QStringList domains) {
    QStringList normalized;
    normalized.reserve(domains.size());
    for (const QString& domain : domains)
        normalized.append(normalizeDomainInput(domain));
    // The normalised names are sent, so answer.dates is looked up with exactly those strings.
    QCoro::Task<backend::DeletionDates> asking = backend::deletionDates(normalized);
    const backend::DeletionDates answer = co_await std::move(asking);
    QHash<QString, LookupResult> results;
    // Two inputs that normalise to the same name are both sent. They collapse into one hash entry,
    // since insert overwrites.
    for (const QString& name : std::as_const(normalized))
        results.insert(name, answer.failure ? failedDeletionTime(name, *answer.failure)
                                            : answeredDeletionTime(name, answer.dates));
    co_return results;
}

} // namespace kelvarn
