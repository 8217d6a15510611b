#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace kelvarn {

class Database;

// The ad_cache rows of the shared database: one per placement, written whole each time.
class PromotionCacheStore {
public:
    struct Row {
        QString data; // JSON array of cached items
        QString beta;
        qint64 updateTime = 0; // ms since the epoch
    };

    explicit PromotionCacheStore(std::shared_ptr<Database> database);

    QCoro::Task<std::optional<Row>> read(int plat);
    QCoro::Task<void> write(int plat, Row row);

private:
    std::shared_ptr<Database> database_;
};

} // namespace kelvarn
