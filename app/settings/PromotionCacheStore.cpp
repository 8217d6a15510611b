/*
 * Reads and writes the ad_cache row of one placement. Each job is sent to Database::run, which
 * gives it a connection. The coroutine hands back what the job returns.
 */
#include "settings/PromotionCacheStore.h"

#include "storage/Database.h"

namespace kelvarn {

PromotionCacheStore::PromotionCacheStore(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

QCoro::Task<std::optional<PromotionCacheStore::Row>> PromotionCacheStore::read(int plat) {
    auto job = [plat](SqlConnection& connection) -> std::optional<Row> {
        auto select = connection.prepare(
            QStringLiteral("SELECT data, beta, update_time FROM ad_cache WHERE plat = ?"));
        select.bind(1, plat);
        // When no row matches the placement, the result is nullopt rather than an empty Row.
        if (!select.step())
            return std::nullopt;
        // The columns are read in the order of the SELECT: data, beta, update_time.
        return Row{select.text(0), select.text(1), select.integer(2)};
    };
    co_return co_await database_->run(std::move(job));
}

QCoro::Task<void> PromotionCacheStore::write(int plat, Row row) {
    // Captured by reference: this frame outlives the awaited job.
    auto job = [plat, &row](SqlConnection& connection) {
        auto upsert = connection.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO ad_cache (plat, data, beta, update_time) VALUES (?, ?, ?, ?)"));
        upsert.bind(1, plat).bind(2, row.data).bind(3, row.beta).bind(4, row.updateTime).exec();
    };
    co_await database_->run(std::move(job));
}

} // namespace kelvarn
