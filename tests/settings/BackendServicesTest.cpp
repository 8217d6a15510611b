// The sensitive-word sync and the promotion refresh against the stand-in backend over HTTP.
#include "DevBackendFixture.h"
#include "OverrunServer.h"
#include "SharedTables.h"

#include "service/BackendEndpoints.h"
#include "settings/PromotionCacheStore.h"
#include "settings/PromotionPictureCache.h"
#include "settings/PromotionService.h"
#include "settings/ReleaseDownload.h"
#include "settings/SensitiveWordFilter.h"
#include "settings/SensitiveWordStore.h"
#include "settings/UpdateArchive.h"
#include "settings/UpdateCheck.h"
#include "support/AwaitTask.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kelvarn;

namespace {

class BackendServicesTest : public DevBackendFixture {
protected:
    void SetUp() override {
        DevBackendFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own shared-tables database file in a fresh temporary folder.
        database = openSharedTables(dir.filePath(QStringLiteral("global_shared.db")));
    }

    // Builds the service with the given fetcher, the picture folder under the temporary folder,
    // and a clock that returns the fixture's now. The lambda captures this, so the service must
    // not outlive the fixture.
    std::unique_ptr<PromotionService>
    makePromotions(PromotionService::PromotionFetcher fetch = backend::promotions) {
        auto service = std::make_unique<PromotionService>(std::move(fetch), pictureFolder(),
                                                          [this] { return now; });
        return service;
    }

    QString pictureFolder() const { return dir.filePath(QStringLiteral("ad_image_cache")); }

    // Lists files recursively, since pictures land in per-placement subfolders such as 11.
    QStringList cachedPictures() const {
        QStringList files;
        QDirIterator it(pictureFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }

    std::optional<PromotionCacheStore::Row> cacheRow(int plat) {
        return awaitTask(PromotionCacheStore(database).read(plat));
    }

    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    QDateTime now = QDateTime::currentDateTime();
};

} // namespace

TEST_F(BackendServicesTest, WordSyncFollowsTheBackendDictionaryAndItsVersion) {
    // The filter reads the database through the getter and fetches words with
    // backend::sensitiveWords over HTTP.
    SensitiveWordFilter filter([this] { return database; }, backend::sensitiveWords);
    awaitTask(filter.load());
    // load fills the list before sync. The version sync gets back from the backend is then stored
    // with the words.
    awaitTask(filter.sync());
    const QString version = filter.dictionaryVersion();
    EXPECT_FALSE(version.isEmpty());
    const auto stored = awaitTask(SensitiveWordStore(database).read());
    EXPECT_EQ(stored.version, version);
    EXPECT_EQ(stored.words, filter.words());

    // Asked again with the version it holds, the backend sends no words and nothing changes.
    const QStringList words = filter.words();
    awaitTask(filter.sync());
    EXPECT_EQ(filter.words(), words);
    EXPECT_EQ(filter.dictionaryVersion(), version);
}

TEST_F(BackendServicesTest, RefreshCachesPicturesAndRowsThenSkipsAnUnchangedBeta) {
    auto service = makePromotions();
    service->useDatabase(database);
    QSignalSpy changes(service.get(), &PromotionService::changed);
    // The first refresh emits three changed signals; the second refresh must add none.
    EXPECT_TRUE(awaitTask(service->refresh()));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(service->itemsFor(9).size(), 4);
    EXPECT_EQ(service->itemsFor(10).size(), 1);
    EXPECT_EQ(service->itemsFor(11).size(), 1);
    for (const PromotionItem& item : service->itemsFor(9)) {
        // Each item's image is rewritten to a file URL of a cached picture with the .bmp
        // extension.
        ASSERT_TRUE(item.image.startsWith(u"file:///")) << item.image.toStdString();
        EXPECT_TRUE(QFile::exists(QUrl(item.image).toLocalFile()));
        EXPECT_TRUE(item.image.endsWith(u".bmp"));
    }
    const auto row = cacheRow(9);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->beta, service->versionFor(9));
    EXPECT_EQ(QJsonDocument::fromJson(row->data.toUtf8()).array().size(), 4);

    // Same ActivityBeta: no picture is fetched and no row is written.
    for (const QString& file : cachedPictures())
        QFile::remove(file);
    // Removing every cached picture and every ad_cache row makes any new fetch or write visible.
    awaitTask(
        database->run([](SqlConnection& c) { c.exec(QStringLiteral("DELETE FROM ad_cache")); }));
    EXPECT_TRUE(awaitTask(service->refresh()));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(cachedPictures().isEmpty());
    EXPECT_FALSE(cacheRow(9).has_value());
    EXPECT_EQ(service->itemsFor(9).size(), 4);
}

TEST_F(BackendServicesTest, CacheRowsOlderThanThreeDaysAreIgnoredAtStart) {
    const QString items = QStringLiteral(R"([{"image":"","title":"t","toUrl":""}])");
    const qint64 nowMs = now.toMSecsSinceEpoch();
    auto write = [&](int plat, qint64 age) {
        awaitTask(
            PromotionCacheStore(database).write(plat, {items, QStringLiteral("b"), nowMs - age}));
    };
    // Three days is 259,200,000 ms. A row one millisecond older than that is dropped, while a row
    // exactly that old is still loaded.
    write(9, 259'200'001);
    write(10, 259'200'000);
    write(11, 1000);
    auto service = makePromotions();
    service->useDatabase(database);
    // loadCache judges the rows' age against the fixture's now through the service's clock.
    awaitTask(service->loadCache());
    EXPECT_TRUE(service->itemsFor(9).isEmpty());
    EXPECT_EQ(service->itemsFor(10).size(), 1);
    EXPECT_EQ(service->itemsFor(11).first().title, QStringLiteral("t"));
    EXPECT_EQ(service->versionFor(11), QStringLiteral("b"));
}

TEST_F(BackendServicesTest, FailedPlacementKeepsItsItemsAndFailsTheRefresh) {
    int calls = 0;
    // The first refresh succeeds, so it made no more than three fetches. Every fetch after the
    // third fails, so the second refresh fails while placement 9 keeps the four items it already
    // had.
    auto service = makePromotions([&](int plat, int size) -> QCoro::Task<ApiEnvelope> {
        if (++calls > 3)
            co_return ApiEnvelope::failure(QStringLiteral("广告加载异常: timed out"));
        co_return co_await backend::promotions(plat, size);
    });
    service->useDatabase(database);
    EXPECT_TRUE(awaitTask(service->refresh()));
    EXPECT_FALSE(awaitTask(service->refresh()));
    EXPECT_EQ(service->itemsFor(9).size(), 4);
}

TEST_F(BackendServicesTest, AFailedCacheWriteIsRetriedAtTheNextRefresh) {
    auto service = makePromotions();
    service->useDatabase(database);
    // Renaming ad_cache away makes the cache write fail without touching the backend fetch.
    auto renameTable = [this](const QString& from, const QString& to) {
        auto job = [from, to](SqlConnection& c) {
            c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
        };
        awaitTask(database->run(std::move(job)));
    };
    renameTable(QStringLiteral("ad_cache"), QStringLiteral("ad_cache_away"));
    EXPECT_FALSE(awaitTask(service->refresh()));
    EXPECT_EQ(service->itemsFor(9).size(), 4); // shown all the same
    renameTable(QStringLiteral("ad_cache_away"), QStringLiteral("ad_cache"));
    // After renaming the table back, no row exists, which confirms the failed refresh wrote
    // nothing.
    EXPECT_FALSE(cacheRow(9).has_value());

    // The backend's ActivityBeta has not changed, yet the rows are written now.
    EXPECT_TRUE(awaitTask(service->refresh()));
    // Unlike the unchanged-beta refresh in the earlier test, this one writes every placement's
    // row, each with the beta the service now reports.
    for (const int plat : {9, 10, 11}) {
        const auto row = cacheRow(plat);
        ASSERT_TRUE(row.has_value()) << plat;
        EXPECT_EQ(row->beta, service->versionFor(plat));
        EXPECT_FALSE(row->beta.isEmpty());
    }
}

TEST(PromotionPictureCache, PicksTheExtensionFromThePathOrTheContentType) {
    struct Case {
        const char* address;
        const char* contentType;
        const char* extension;
    };
    // The cases pin the choice. A path extension is taken lower-cased even against another content
    // type (.PNG). With no extension, or with .x, the content type decides, read without regard to
    // case, surrounding spaces or parameters. Text/html and an empty type give .img. A 13-letter
    // extension is ignored, while a 12-letter one is kept, and a dot in a folder name does not
    // count.
    const Case cases[] = {
        {"https://cdn.example/a/B.PNG", "image/jpeg", ".png"},
        {"https://cdn.example/a/pic", "image/webp; charset=binary", ".webp"},
        {"https://cdn.example/a/pic.x", " IMAGE/JPEG ", ".jpg"},
        {"https://cdn.example/a/pic", "image/gif", ".gif"},
        {"https://cdn.example/a/pic", "text/html", ".img"},
        {"https://cdn.example/a/pic.abcdefghijklm", "image/png", ".png"},
        {"https://cdn.example/a/pic.abcdefghijkl", "", ".abcdefghijkl"},
        {"https://cdn.example/a.dir/pic", "", ".img"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PromotionPictureCache::extensionFor(QUrl(QString::fromLatin1(c.address)),
                                                      QString::fromLatin1(c.contentType)),
                  QString::fromLatin1(c.extension))
            << c.address;
    }
}

TEST(PromotionPictureCache, APictureLargerThanTheCapKeepsItsWebAddress) {
    // The OverrunServer's huge picture is larger than the cache's cap, so caching gives up: the
    // item keeps its web address and no file is left in placement folder 11.
    OverrunServer server;
    QTemporaryDir dir;
    const PromotionPictureCache cache(dir.path());
    PromotionItem item;
    item.image = server.baseUrl() + QStringLiteral("/huge.png");
    item.title = QStringLiteral("t");
    const PromotionItem result = awaitTask(cache.cache(item, 11, QStringLiteral("v1")));
    EXPECT_EQ(result.image, item.image);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("11"))).isEmpty());
}

TEST(PromotionPictureCache, RemovesOnlyPicturesOlderThanThreeDays) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("9"));
    const QString oldFile = dir.filePath(QStringLiteral("9/old.png"));
    const QString newFile = dir.filePath(QStringLiteral("9/new.png"));
    const QDateTime now = QDateTime::currentDateTime();
    // Modification times four and two days back fall on either side of the three-day limit.
    for (const auto& [path, age] : {std::pair{oldFile, 4}, std::pair{newFile, 2}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(now.addDays(-age), QFileDevice::FileModificationTime));
    }
    PromotionPictureCache(dir.path()).removeOldPictures(now);
    EXPECT_FALSE(QFile::exists(oldFile));
    EXPECT_TRUE(QFile::exists(newFile));
}
