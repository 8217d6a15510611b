/*
 * Tests the watch list's store and its SQL condition builder against a temporary workspace
 * database. watchCondition turns a WatchFilter and a pair of ExpiryDates into WHERE text plus
 * bound arguments in placeholder order. The store uses that condition for its queries and counts,
 * taking "now" from an injected clock. The fixture builds the store on the workspace database with
 * a fixed clock and drops it before the workspace is torn down.
 */
#include "watchlist/WatchListStore.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/SortColumn.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"
#include "watchlist/WatchCondition.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;

namespace {

// A fixed local "now", far from the real date, so a condition that reads the database's own
// clock instead of the bound dates cannot pass by luck.
const QDateTime kNow(QDate(2031, 6, 15), QTime(23, 30));

class WatchListStoreTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        // The clock always returns kNow, so "today" is 2031-06-15 in every query and count.
        store.emplace(workspace.database(), [] { return kNow; });
    }
    void TearDown() override {
        // The store is dropped before the workspace and its database are torn down.
        store.reset();
        TemporaryWorkspace::TearDown();
    }

    // Adds one row with a fixed status text and optional registration and expiry dates; the other
    // fields stay empty.
    void add(const QString& domain, const QString& suffix, const QString& regDate = {},
             const QString& expDate = {}) {
        awaitTask(store->addRows(
            {{domain, suffix, {u"已注册"_qs, regDate, expDate, {}, {}, {}, {}, {}}}}));
    }
    // Just the domains, in the order query returns them.
    QStringList domains(const WatchFilter& filter) {
        QStringList names;
        for (const WatchRow& row : awaitTask(store->query(filter)))
            names.append(row.domain);
        return names;
    }

    std::optional<WatchListStore> store;
};

TEST(WatchCondition, BuildsTheConditionAndBindsArgumentsInOrder) {
    const ExpiryDates dates{u"2031-06-15"_qs, u"2031-07-15"_qs};
    struct Case {
        const char* what;
        WatchFilter filter;
        QString sql;
        QVariantList arguments;
    };
    WatchFilter startsWith;
    // Blank lines are dropped and "  XY.com " is trimmed and lowercased. Because it holds a dot,
    // it becomes a whole-domain match instead of a name pattern.
    startsWith.keywords = u"abc\r\n\r\n  XY.com \n"_qs;
    startsWith.keywordMode = KeywordMode::StartsWith;
    WatchFilter endsWith;
    endsWith.keywords = u" Ab "_qs;
    endsWith.keywordMode = KeywordMode::EndsWith;
    WatchFilter everything;
    everything.keywords = u"q"_qs;
    everything.dateField = WatchDateField::ExpDate;
    everything.startDate = u"2030-01-01"_qs;
    everything.endDate = u"2030-12-31"_qs;
    // The empty suffix is dropped, leaving two placeholders.
    everything.suffixes = {u"com"_qs, {}, u"cn"_qs};
    // Lengths count the name without suffix and dot: "abc.com" gives 7 − 3 − 1 = 3.
    everything.minLength = 2;
    everything.maxLength = 5;
    everything.expiryFilter = ExpiryFilter::Expiring;
    WatchFilter expired;
    expired.startDate = u"2020-01-01"_qs;
    expired.expiryFilter = ExpiryFilter::Expired;
    WatchFilter blank;
    blank.keywords = u" \n \r\n"_qs;
    blank.suffixes = {QString()};

    // The part of the domain before its first dot, for example "abc" in "abc.com".
    const QString name = u"substr(domain, 1, instr(domain, '.') - 1) LIKE ?"_qs;
    // StartsWith appends %, EndsWith prepends it, and the default puts it on both sides. Empty
    // expiry dates are left out of both expiry filters. Expired means on or before today; expiring
    // means after today up to in30. A start date with no date field filters reg_date.
    const std::vector<Case> cases{
        {"starts with, and a whole domain",
         startsWith,
         u"1=1 AND ("_qs + name + u" OR domain = ?)"_qs,
         {u"abc%"_qs, u"xy.com"_qs}},
        {"ends with", endsWith, u"1=1 AND ("_qs + name + u")"_qs, {u"%ab"_qs}},
        {"every part",
         everything,
         u"1=1 AND ("_qs + name +
             u") AND exp_date >= ? AND exp_date <= ? AND suffix IN (?,?) AND LENGTH(domain) - "
             u"LENGTH(suffix) - 1 >= ? "
             "AND LENGTH(domain) - LENGTH(suffix) - 1 <= ? AND exp_date != '' AND exp_date > ? AND exp_date <= ?"_qs,
         {u"%q%"_qs, u"2030-01-01"_qs, u"2030-12-31"_qs, u"com"_qs, u"cn"_qs, 2, 5,
          u"2031-06-15"_qs, u"2031-07-15"_qs}},
        {"registration date and expired",
         expired,
         u"1=1 AND reg_date >= ? AND exp_date != '' AND exp_date <= ?"_qs,
         {u"2020-01-01"_qs, u"2031-06-15"_qs}},
        {"blank keywords and empty suffixes filter nothing", blank, u"1=1"_qs, {}},
    };
    for (const Case& c : cases) {
        const WatchCondition condition = watchCondition(c.filter, dates);
        EXPECT_EQ(condition.sql, c.sql) << c.what;
        EXPECT_EQ(condition.arguments, c.arguments) << c.what;
    }
}

TEST(ExpiryDates, AreLocalDatesThirtyDaysApart) {
    // 2031-06-15 plus 30 days is 15 days to the end of June and 15 more into July, giving
    // 2031-07-15. The 23:30 time does not push today into the next day.
    const ExpiryDates dates = ExpiryDates::at(kNow);
    EXPECT_EQ(dates.today, u"2031-06-15"_qs);
    EXPECT_EQ(dates.in30, u"2031-07-15"_qs);
}

TEST_F(WatchListStoreTest, AddingADomainAgainReplacesItsRowWithANewId) {
    add(u"a.com"_qs, u"com"_qs, u"2020-01-01"_qs);
    const qint64 firstId = awaitTask(store->query({})).first().id;
    add(u"a.com"_qs, u"com"_qs, u"2021-02-03"_qs);
    const QList<WatchRow> rows = awaitTask(store->query({}));
    ASSERT_EQ(rows.size(), 1);
    // The replacement is a new row, not an update of the old one.
    EXPECT_GT(rows.first().id, firstId);
    EXPECT_EQ(rows.first().fields.regDate, u"2021-02-03 00:00"_qs); // ISO dates read with a time
}

TEST_F(WatchListStoreTest, FiltersByLengthKeywordsSuffixAndDate) {
    // Name lengths without suffix: abc 3, ab 2, abcd 4, xab 3.
    add(u"abc.com"_qs, u"com"_qs, u"2020-05-01"_qs);
    add(u"ab.com"_qs, u"com"_qs, u"2021-05-01"_qs);
    add(u"abcd.cn"_qs, u"cn"_qs, u"2022-05-01"_qs);
    add(u"xab.net"_qs, u"net"_qs, u"2023-05-01"_qs);

    WatchFilter longNames;
    longNames.minLength = 3;
    longNames.sortColumn = u"domain"_qs;
    EXPECT_THAT(domains(longNames), ElementsAre(u"abc.com"_qs, u"abcd.cn"_qs, u"xab.net"_qs));

    WatchFilter startingAb;
    startingAb.keywords = u"ab"_qs;
    startingAb.keywordMode = KeywordMode::StartsWith;
    startingAb.suffixes = {u"com"_qs, u"cn"_qs};
    startingAb.endDate = u"2021-12-31"_qs;
    // abcd.cn falls out on its 2022 registration date and xab.net on both name and suffix. ab.com
    // comes first because it was added later.
    EXPECT_THAT(domains(startingAb), ElementsAre(u"ab.com"_qs, u"abc.com"_qs)); // newest first

    WatchFilter wholeName;
    wholeName.keywords = u"XAB.net\nnothing"_qs;
    // The whole-domain match ignores case, and "nothing" matches no name.
    EXPECT_THAT(domains(wholeName), ElementsAre(u"xab.net"_qs));
}

// The filter and the counters judge expiry by the same local date.
TEST_F(WatchListStoreTest, ExpiryFilterAgreesWithTheCounters) {
    add(u"past.com"_qs, u"com"_qs, {}, u"2031-06-14"_qs);
    add(u"today.com"_qs, u"com"_qs, {}, u"2031-06-15"_qs);
    // As text, "2031-06-15 08:00" sorts after "2031-06-15". So this row is expiring, while
    // today.com counts as expired.
    add(u"later-today.com"_qs, u"com"_qs, {}, u"2031-06-15 08:00"_qs);
    add(u"soon.com"_qs, u"com"_qs, {}, u"2031-07-15"_qs);
    add(u"far.com"_qs, u"com"_qs, {}, u"2031-07-16"_qs);
    // With no expiry date, the row is neither expired nor expiring but still counts in the total.
    add(u"unknown.com"_qs, u"com"_qs);

    WatchFilter expired;
    expired.expiryFilter = ExpiryFilter::Expired;
    expired.sortColumn = u"domain"_qs;
    WatchFilter expiring = expired;
    expiring.expiryFilter = ExpiryFilter::Expiring;
    EXPECT_THAT(domains(expired), ElementsAre(u"past.com"_qs, u"today.com"_qs));
    EXPECT_THAT(domains(expiring), ElementsAre(u"later-today.com"_qs, u"soon.com"_qs));

    const WatchCounts counts = awaitTask(store->counts());
    EXPECT_EQ(counts.total, 6);
    EXPECT_EQ(counts.expireCount, 2);
    EXPECT_EQ(counts.expirePreCount, 2);
    const ReminderCounts reminder = awaitTask(store->reminderCounts());
    EXPECT_EQ(reminder.expired, 2);
    EXPECT_EQ(reminder.expiring, 2);
}

TEST_F(WatchListStoreTest, EmptyListCountsNothing) {
    const WatchCounts counts = awaitTask(store->counts());
    EXPECT_EQ(counts.total + counts.expireCount + counts.expirePreCount, 0);
    EXPECT_TRUE(awaitTask(store->distinctSuffixes()).isEmpty());
}

TEST_F(WatchListStoreTest, UpdatesDeletesAndReadsRowsAsTheScreenShowsThem) {
    add(u"a.com"_qs, u"com"_qs);
    add(u"b.cn"_qs, u"cn"_qs);
    add(u"c.cn"_qs, u"cn"_qs);
    // Inserted directly, so every column but domain is NULL.
    awaitTask(workspace.database()->run([](SqlConnection& c) {
        c.exec(QStringLiteral("INSERT INTO follow_domains (domain) VALUES ('null.xyz')"));
    }));

    const WatchFields fields{u"已注册"_qs,     u"2024-01-02T03:04:05Z"_qs,
                             u"12/05/2026"_qs, u"R"_qs,
                             u"O"_qs,          u"e@x.cn"_qs,
                             u"ns1"_qs,        u"ok"_qs};
    // The leading spaces, the scheme, the upper case and the path all fall away, leaving a.com.
    awaitTask(store->updateByDomain(u"  HTTPS://A.com/path"_qs, fields));
    WatchFilter byName;
    byName.keywords = u"a.com"_qs;
    const WatchRow updated = awaitTask(store->query(byName)).first();
    // The ISO time with a zone is read to the minute. "12/05/2026" is read day first, giving 5
    // December.
    EXPECT_EQ(updated.fields.regDate, u"2024-01-02 03:04"_qs);
    EXPECT_EQ(updated.fields.expDate, u"2026-12-05"_qs);
    EXPECT_EQ(updated.fields.email, u"e@x.cn"_qs);

    byName.keywords = u"null.xyz"_qs;
    const WatchRow bare = awaitTask(store->query(byName)).first();
    // NULL columns read back as empty strings.
    EXPECT_TRUE(bare.suffix.isEmpty() && bare.fields.regStatusStr.isEmpty() &&
                bare.fields.expDate.isEmpty());
    awaitTask(store->updateById(bare.id, fields));
    EXPECT_EQ(awaitTask(store->query(byName)).first().fields.registrar, u"R"_qs);

    QStringList suffixes = awaitTask(store->distinctSuffixes());
    suffixes.sort();
    // The row with no suffix adds nothing to the list.
    EXPECT_THAT(suffixes, ElementsAre(u"cn"_qs, u"com"_qs));

    WatchFilter oldestFirst;
    // Ascending by id, oldest first, so positions 1 and 2 are b.cn and c.cn.
    oldestFirst.sortColumn = u"id"_qs;
    const QList<WatchRow> all = awaitTask(store->query(oldestFirst));
    awaitTask(store->deleteByIds({all.at(1).id, all.at(2).id}));
    EXPECT_THAT(domains(oldestFirst), ElementsAre(u"a.com"_qs, u"null.xyz"_qs));
    awaitTask(store->deleteAll());
    EXPECT_TRUE(domains({}).isEmpty());
}

TEST_F(WatchListStoreTest, OnlyTheTablesOwnColumnsSort) {
    add(u"b.com"_qs, u"com"_qs, u"2020-01-01"_qs);
    add(u"a.com"_qs, u"com"_qs, u"2021-01-01"_qs);
    WatchFilter byDate;
    byDate.sortColumn = u"reg_date"_qs;
    byDate.sortAscending = false;
    EXPECT_THAT(domains(byDate), ElementsAre(u"a.com"_qs, u"b.com"_qs));
    // Column names must match exactly. SQL text, a name the list does not sort by and an
    // upper-case spelling are all refused with InvalidSortColumn.
    for (const QString& column :
         {u"domain; DROP TABLE follow_domains"_qs, u"selected"_qs, u"DOMAIN"_qs}) {
        WatchFilter bad;
        bad.sortColumn = column;
        EXPECT_THROW(awaitTask(store->query(bad)), InvalidSortColumn) << column.toStdString();
    }
}

} // namespace
