#pragma once

#include "service/ApiEnvelope.h"
#include "settings/PromotionItem.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace kelvarn {

class Database;

// The maker's promotions for the three placements: login carousel (plat 9), query-page notice
// (10) and the banner (11). Items come from the ad_cache rows at start, are refreshed from the
// backend 5 seconds later and then daily (every 30 seconds while a placement fails), and their
// pictures are cached on disk. Placements redraw on changed().
class PromotionService : public QObject {
    Q_OBJECT
public:
    using PromotionFetcher = std::function<QCoro::Task<ApiEnvelope>(int plat, int size)>;
    using Clock = std::function<QDateTime()>;

    PromotionService(PromotionFetcher fetch, QString pictureFolder, Clock now,
                     QObject* parent = nullptr);

    // The process-wide service over the backend and "ad_image_cache" of the data folder.
    static PromotionService& instance();

    // Cleans old pictures, loads the cache, notifies, and schedules the refresh loop.
    void start(std::shared_ptr<Database> database);
    // The database of the ad_cache rows, without starting anything.
    void useDatabase(std::shared_ptr<Database> database) { database_ = std::move(database); }
    QCoro::Task<void> loadCache();
    // One refresh of every placement, in the order 9, 10, 11; true when all succeeded.
    QCoro::Task<bool> refresh();

    QList<PromotionItem> itemsFor(int plat) const { return items_.value(plat); }
    QString versionFor(int plat) const { return versions_.value(plat); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> startSequence();
    QCoro::Task<void> refreshLoopStep();
    QCoro::Task<bool> refreshPlat(int plat, int size);
    QCoro::Task<void> refreshPlatOrThrow(int plat, int size);

    PromotionFetcher fetch_;
    QString pictureFolder_;
    Clock now_;
    std::shared_ptr<Database> database_;
    QHash<int, QList<PromotionItem>> items_;
    QHash<int, QString> versions_;
    QTimer refreshTimer_;
};

} // namespace kelvarn
