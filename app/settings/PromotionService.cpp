/*
 * Holds each placement's current promotion items in memory, seeded from database rows and
 * refreshed from the backend on a single-shot timer. startSequence removes old pictures, loads the
 * cached rows, emits changed and arms the timer. Each timeout refreshes the placements in turn and
 * re-arms the timer with the long period or the retry delay. A placement's items are replaced only
 * when the backend's version differs from the stored version.
 */
#include "settings/PromotionService.h"

#include "service/BackendEndpoints.h"
#include "settings/PromotionCacheStore.h"
#include "settings/PromotionPictureCache.h"
#include "storage/AppDataDir.h"
#include "storage/JsonText.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace kelvarn {

namespace {

using namespace std::chrono_literals;

struct Placement {
    int plat;
    int size;
};
// Each plat is passed to the fetcher together with its size, and refresh visits the placements in
// this order.
constexpr Placement placements[] = {{9, 4}, {10, 1}, {11, 1}};

constexpr auto firstRefreshDelay = 5s;
constexpr auto refreshPeriod = 24h;
constexpr auto retryDelay = 30s;
constexpr qint64 cacheMaxAgeMs = 259'200'000;

// The version may come as a number or as a string, and 7 and "7" both give "7", so the two compare
// equal.
QString textOf(const QJsonValue& value) {
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

// A List member is preferred over the envelope's data; a value that is not an array gives an empty
// array.
QJsonArray itemArrayOf(const ApiEnvelope& reply) {
    const QJsonValue list = reply.value(QStringLiteral("List"));
    if (!list.isUndefined())
        return list.toArray();
    return reply.data().toArray();
}

} // namespace

PromotionService::PromotionService(PromotionFetcher fetch, QString pictureFolder, Clock now,
                                   QObject* parent)
    : QObject(parent)
    , fetch_(std::move(fetch))
    , pictureFolder_(std::move(pictureFolder))
    , now_(std::move(now)) {
    // Single-shot, so each loop step re-arms the timer only after its refresh has finished, with a
    // delay that depends on the result.
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { refreshLoopStep(); });
}

PromotionService& PromotionService::instance() {
    static PromotionService service(
        [](int plat, int size) { return backend::promotions(plat, size); },
        QDir(appDataDir()).filePath(QStringLiteral("ad_image_cache")),
        [] { return QDateTime::currentDateTime(); });
    return service;
}

void PromotionService::start(std::shared_ptr<Database> database) {
    useDatabase(std::move(database));
    startSequence();
}

QCoro::Task<void> PromotionService::startSequence() {
    PromotionPictureCache(pictureFolder_).removeOldPictures(now_());
    co_await loadCache();
    Q_EMIT changed();
    refreshTimer_.start(firstRefreshDelay);
}

QCoro::Task<void> PromotionService::loadCache() {
    // Without a database the placements stay empty until a refresh fills them.
    if (!database_)
        co_return;
    PromotionCacheStore store(database_);
    const qint64 now = now_().toMSecsSinceEpoch();
    for (const Placement& placement : placements) {
        std::optional<PromotionCacheStore::Row> row;
        try {
            // A failed read is logged and treated as a missing row, so the other placements still
            // load.
            row = co_await store.read(placement.plat);
        } catch (const std::exception& e) {
            qWarning().noquote() << "读取广告缓存失败:" << QString::fromUtf8(e.what());
        }
        // Example: with now at 1,000,000,000 ms, a row updated at 700,000,000 is 300,000,000 ms
        // old, which is over the limit, so the row is skipped.
        if (!row || now - row->updateTime > cacheMaxAgeMs)
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(row->data.toUtf8(), &error);
        // An empty array is skipped like a broken one, which leaves the placement without items or
        // a stored version.
        if (error.error != QJsonParseError::NoError || !document.isArray() ||
            document.array().isEmpty())
            continue;
        QList<PromotionItem> items;
        for (const QJsonValue& entry : document.array())
            items.append(PromotionItem::fromCache(entry.toObject()));
        items_.insert(placement.plat, items);
        versions_.insert(placement.plat, row->beta);
    }
}

QCoro::Task<void> PromotionService::refreshLoopStep() {
    const bool allSucceeded = co_await refresh();
    // One failed placement puts the whole loop on the retry delay; on the retry, placements that
    // already succeeded return at the version check.
    refreshTimer_.start(allSucceeded ? std::chrono::milliseconds(refreshPeriod)
                                     : std::chrono::milliseconds(retryDelay));
}

QCoro::Task<bool> PromotionService::refresh() {
    bool allSucceeded = true;
    for (const Placement& placement : placements) {
        // Each placement is awaited in turn, and a failure does not stop the placements after it.
        if (!co_await refreshPlat(placement.plat, placement.size))
            allSucceeded = false;
    }
    co_return allSucceeded;
}

QCoro::Task<bool> PromotionService::refreshPlat(int plat, int size) {
    try {
        co_await refreshPlatOrThrow(plat, size);
        co_return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "刷新广告失败:" << plat << QString::fromUtf8(e.what());
    }
    co_return false;
}

QCoro::Task<void> PromotionService::refreshPlatOrThrow(int plat, int size) {
    const ApiEnvelope reply = co_await fetch_(plat, size);
    if (!isServiceOk(reply))
        throw std::runtime_error(reply.msg().toStdString());
    const QString version = textOf(reply.value(QStringLiteral("ActivityBeta")));
    // An unchanged version skips parsing, picture caching and the database write, and still counts
    // as success.
    if (version == versions_.value(plat))
        co_return;

    const PromotionPictureCache pictures(pictureFolder_);
    QList<PromotionItem> items;
    QJsonArray cached;
    for (const QJsonValue& entry : itemArrayOf(reply)) {
        // Pictures are cached one at a time in item order; a picture that cannot be cached keeps
        // its web address, so its item is still listed.
        auto caching = pictures.cache(PromotionItem::fromBackend(entry.toObject()), plat, version);
        PromotionItem item = co_await std::move(caching);
        cached.append(item.toCache());
        items.append(std::move(item));
    }
    items_.insert(plat, items);
    // Emitted before the database write, so the placements show the new items even when storing
    // them fails below.
    Q_EMIT changed();
    if (!database_)
        throw std::runtime_error("共享数据库未初始化");
    auto writing = PromotionCacheStore(database_).write(
        plat, {compactJson(cached), version, now_().toMSecsSinceEpoch()});
    co_await std::move(writing);
    // Only a version that reached the cache counts as current: after a failed write the next
    // refresh (30 seconds later) sees a new version again and writes it.
    versions_.insert(plat, version);
}

} // namespace kelvarn
