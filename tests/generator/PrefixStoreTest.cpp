// Pages of stored prefixes are found by id while the ids run without a gap: these tests hold
// the pages to the stored order through repeats, clears, later additions and gaps.
#include "generator/PrefixStore.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"

#include <functional>
#include <optional>

using namespace kelvarn;

namespace {

class PrefixStoreTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        store.emplace(workspace.database());
    }
    void TearDown() override {
        store.reset();
        TemporaryWorkspace::TearDown();
    }

    QList<qint64> ids() {
        return awaitTask(workspace.database()->run([](SqlConnection& connection) {
            SqlStatement select =
                connection.prepare(u"SELECT id FROM generated_prefixes ORDER BY id"_qs);
            QList<qint64> values;
            while (select.step())
                values.append(select.integer(0));
            return values;
        }));
    }
    void exec(const QString& sql) {
        awaitTask(workspace.database()->run([sql](SqlConnection& c) { c.exec(sql); }));
    }
    // Every page of size pageSize, read from each offset, joined: the whole list when each page
    // holds the rows at its offset.
    QStringList readByPages(qint64 pageSize, qint64 count) {
        QStringList rows;
        for (qint64 offset = 0; offset < count; offset += pageSize)
            rows += awaitTask(store->read(pageSize, offset));
        return rows;
    }

    std::optional<PrefixStore> store;
};

} // namespace

TEST_F(PrefixStoreTest, RepeatsLeaveNoGapInTheIds) {
    EXPECT_EQ(awaitTask(store->store({u"alpha"_qs, u"Beta"_qs, u"alpha"_qs, u"beta"_qs})), 2);
    EXPECT_EQ(awaitTask(store->store({u"beta"_qs, u"gamma"_qs})), 1);
    const QList<qint64> stored = ids();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.last() - stored.first(), 2) << "ids run on without a gap";
}

TEST_F(PrefixStoreTest, PagesHoldTheRowsAtTheirOffsetThroughEveryChangeOfTheList) {
    const auto words = [](const QString& stem, int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(stem + QString::number(i));
        return list;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList expected;
    };
    QStringList first = words(u"a"_qs, 23);
    const QStringList later = words(u"b"_qs, 9);
    const QStringList afterClear = words(u"c"_qs, 31);
    QStringList withGap = afterClear;
    withGap.removeAt(4);
    withGap.removeAt(16);
    const Step steps[] = {
        {"first batch", [&] { awaitTask(store->store(first)); }, first},
        {"a later batch after pages were read", [&] { awaitTask(store->store(later)); },
         first + later},
        {"cleared and stored again, longer than before",
         [&] {
             awaitTask(store->clear());
             awaitTask(store->store(afterClear));
         },
         afterClear},
        // A file whose ids have gaps (stored before repeats were skipped ahead of the insert),
        // opened again, is still read right, the slow way.
        {"gaps in the ids of a file opened again",
         [&] {
             exec(u"DELETE FROM generated_prefixes WHERE prefix IN ('c4', 'c17')"_qs);
             store.emplace(workspace.database());
         },
         withGap},
        {"a batch after the gaps",
         [&] {
             awaitTask(store->store({u"d0"_qs, u"d1"_qs}));
         },
         withGap + QStringList{u"d0"_qs, u"d1"_qs}},
    };
    for (const Step& step : steps) {
        step.change();
        for (const qint64 pageSize : {1, 5, 200}) {
            EXPECT_EQ(readByPages(pageSize, step.expected.size()), step.expected)
                << step.what << ", pages of " << pageSize;
        }
        EXPECT_TRUE(awaitTask(store->read(5, step.expected.size())).isEmpty()) << step.what;
    }
}
