/*
 * Tests SensitiveWordFilter over a database file in a temporary folder, with a fetcher that
 * records each version it is asked with and answers with the test's reply. Loading takes the
 * stored words when there are enough, and otherwise stores the built-in list. Stored words may be
 * enciphered or plain, and a row of type 99 holds the dictionary version. Sync sends the current
 * version and replaces words, version and stored rows only for a usable reply with words. Matching
 * ignores case and empty words.
 */
#include "settings/SensitiveWordFilter.h"
#include "SharedTables.h"
#include "settings/SensitiveWordStore.h"
#include "settings/StoredTextCipher.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// A shared database file with the word table, and a filter over it whose backend answers with
// whatever reply the test puts in `reply`.
class SensitiveWordFilterTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = openSharedTables(dir.filePath(QStringLiteral("global_shared.db")));
    }

    SensitiveWordFilter makeFilter() {
        // The getter hands out the fixture's database, and the fetcher reads reply at each call,
        // so a test can change the reply between syncs.
        return SensitiveWordFilter([this] { return database; },
                                   [this](QString version) -> QCoro::Task<ApiEnvelope> {
                                       askedVersions.append(version);
                                       co_return reply;
                                   });
    }

    void storeRows(const QList<std::pair<int, QString>>& rows) {
        awaitTask(database->run([rows](SqlConnection& c) {
            auto insert = c.prepare(
                QStringLiteral("INSERT INTO sensitive_words (word, word_type) VALUES (?, ?)"));
            // Rows are (type, word) pairs: type 0 for a word and type 99 for the version, as the
            // tests use them.
            for (const auto& [type, word] : rows) {
                insert.bind(1, word).bind(2, type).exec();
                // reset lets the same prepared statement run again for the next row.
                insert.reset();
            }
        }));
    }

    SensitiveWordStore::Contents stored() { return awaitTask(SensitiveWordStore(database).read()); }

    static ApiEnvelope dictionaryReply(const QStringList& words, const QString& version) {
        return ApiEnvelope(QJsonObject{{QStringLiteral("Dict"), QJsonArray::fromStringList(words)},
                                       {QStringLiteral("Version"), version}});
    }

    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    // Until a test sets it, the backend answers with a failure, so load and sync see no words from
    // it.
    ApiEnvelope reply = ApiEnvelope::failure(QStringLiteral("异常: offline"));
    QStringList askedVersions;
};

} // namespace

TEST_F(SensitiveWordFilterTest, EmptyListFiltersNothing) {
    auto filter = makeFilter();
    const QStringList names{QStringLiteral("abc"), QString()};
    // With no words, every entry passes, the empty string included.
    EXPECT_EQ(filter.filterSensitive(names), names);
    EXPECT_FALSE(filter.containsSensitiveWord(QStringLiteral("abc")));
    // Empty words count as no words: the list still filters nothing.
    filter.setWords({QString(), QString()});
    EXPECT_EQ(filter.filterSensitive(names), names);
}

TEST_F(SensitiveWordFilterTest, FilterKeepsCleanEntriesInOrder) {
    auto filter = makeFilter();
    filter.setWords({QStringLiteral("bad"), QStringLiteral("冰毒")});
    EXPECT_EQ(filter.filterSensitive({QStringLiteral("good1"), QStringLiteral("xBADx"),
                                      QStringLiteral("good2"), QStringLiteral("卖冰毒")}),
              (QStringList{QStringLiteral("good1"), QStringLiteral("good2")}));
}

TEST_F(SensitiveWordFilterTest, FirstLoadStoresTheBuiltinListEnciphered) {
    auto filter = makeFilter();
    awaitTask(filter.load());
    // The built-in list matches without regard to case, here cocaine inside a longer text.
    EXPECT_TRUE(filter.containsSensitiveWord(QStringLiteral("buy-COCAINE-now")));
    const auto contents = stored();
    EXPECT_EQ(contents.words, filter.words());
    const QString firstRow = awaitTask(database->run([](SqlConnection& c) {
        auto select = c.prepare(QStringLiteral("SELECT word FROM sensitive_words LIMIT 1"));
        select.step();
        return select.text(0);
    }));
    // The stored text differs from the word yet deciphers to it, so the rows hold the enciphered
    // form.
    EXPECT_NE(firstRow, filter.words().first());
    EXPECT_EQ(StoredTextCipher::fromStored(firstRow), filter.words().first());
}

// Two stored words fall short, so load drops alpha and stores the built-in list in its place.
TEST_F(SensitiveWordFilterTest, TwoStoredWordsAreTooFewAndGetReplaced) {
    storeRows(
        {{0, StoredTextCipher::toStored(QStringLiteral("alpha"))}, {0, QStringLiteral("beta")}});
    auto filter = makeFilter();
    awaitTask(filter.load());
    EXPECT_FALSE(filter.words().contains(QStringLiteral("alpha")));
    EXPECT_TRUE(filter.words().contains(QStringLiteral("cocaine")));
    EXPECT_EQ(stored().words, filter.words());
}

TEST_F(SensitiveWordFilterTest, StoredWordsAreUsedIncludingPlainlyStoredOnes) {
    // Three non-empty words are enough. The enciphered empty row adds no word, and the type-99 row
    // gives the version.
    storeRows({{0, StoredTextCipher::toStored(QStringLiteral("alpha"))},
               {0, QStringLiteral("beta")},
               {0, StoredTextCipher::toStored(QStringLiteral("gamma"))},
               {0, StoredTextCipher::toStored(QString())},
               {99, StoredTextCipher::toStored(QStringLiteral("v3"))}});
    auto filter = makeFilter();
    awaitTask(filter.load());
    EXPECT_EQ(filter.words(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"),
                                           QStringLiteral("gamma")}));
    EXPECT_EQ(filter.dictionaryVersion(), QStringLiteral("v3"));
    EXPECT_TRUE(filter.containsSensitiveWord(QStringLiteral("xBETAx")));
}

TEST_F(SensitiveWordFilterTest, SyncReplacesWordsAndVersion) {
    storeRows({{0, QStringLiteral("alpha")},
               {0, QStringLiteral("beta")},
               {0, QStringLiteral("gamma")},
               {99, QStringLiteral("v1")}});
    auto filter = makeFilter();
    awaitTask(filter.load());
    // The empty word in the reply is dropped from both the list and the stored rows.
    reply = dictionaryReply({QStringLiteral("delta"), QString(), QStringLiteral("epsilon")},
                            QStringLiteral("v2"));
    awaitTask(filter.sync());
    EXPECT_EQ(askedVersions, QStringList{QStringLiteral("v1")});
    EXPECT_TRUE(filter.containsSensitiveWord(QStringLiteral("Delta")));
    EXPECT_FALSE(filter.containsSensitiveWord(QStringLiteral("alpha")));
    const auto contents = stored();
    EXPECT_EQ(contents.words, (QStringList{QStringLiteral("delta"), QStringLiteral("epsilon")}));
    EXPECT_EQ(contents.version, QStringLiteral("v2"));
    EXPECT_EQ(filter.dictionaryVersion(), QStringLiteral("v2"));
}

TEST_F(SensitiveWordFilterTest, SyncWithoutNewWordsChangesNothing) {
    storeRows({{0, QStringLiteral("alpha")},
               {0, QStringLiteral("beta")},
               {0, QStringLiteral("gamma")},
               {99, QStringLiteral("v1")}});
    auto filter = makeFilter();
    awaitTask(filter.load());
    // An empty dictionary, a failure and a code-100002 reply each leave the version, words and
    // stored rows as loaded.
    for (const ApiEnvelope& unusable : {dictionaryReply({}, QStringLiteral("v9")),
                                        ApiEnvelope::failure(QStringLiteral("异常: x")),
                                        ApiEnvelope::withCode(100002, QStringLiteral("expired"))}) {
        reply = unusable;
        awaitTask(filter.sync());
        EXPECT_EQ(filter.dictionaryVersion(), QStringLiteral("v1"));
        EXPECT_TRUE(filter.containsSensitiveWord(QStringLiteral("alpha")));
        EXPECT_EQ(stored().version, QStringLiteral("v1"));
        EXPECT_EQ(stored().words.size(), 3);
    }
}

TEST_F(SensitiveWordFilterTest, MissingDatabaseLeavesTheListEmptyAndSyncKeepsTheOldOne) {
    // A getter that throws leaves load with an empty list. Sync then keeps even words set by hand,
    // although the reply carries new ones.
    SensitiveWordFilter filter(
        []() -> std::shared_ptr<Database> { throw std::runtime_error("共享数据库未初始化"); },
        [this](QString) -> QCoro::Task<ApiEnvelope> { co_return reply; });
    awaitTask(filter.load());
    EXPECT_TRUE(filter.words().isEmpty());
    filter.setWords({QStringLiteral("old")});
    reply = dictionaryReply({QStringLiteral("new")}, QStringLiteral("v2"));
    awaitTask(filter.sync());
    EXPECT_EQ(filter.words(), QStringList{QStringLiteral("old")});
}
