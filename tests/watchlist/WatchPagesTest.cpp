/*
 * Tests the watch list's storage and its paged table model. A fixture seeds three rows into a
 * fresh workspace database through WatchListStore, and the first test checks that fetching ids and
 * then reading rows by those ids gives the same order as a whole query. The model tests drive
 * WatchTableModel directly with a fixed clock. reset hands it the full id list plus an initial
 * batch of rows, and reading an unloaded row raises pageNeeded. setPage fills rows by id, and
 * selection is tracked by id across pages and replaced rows. Expiry is always judged against the
 * injected time.
 */
#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"
#include "watchlist/WatchListStore.h"
#include "watchlist/WatchTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;

namespace {

class WatchPagesTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        // The store is an optional so that it is built only after the base SetUp has made the
        // workspace whose database it uses.
        store.emplace(workspace.database());
        QList<WatchInsertRow> rows;
        // The rows are inserted out of alphabetical order, so a sort by domain gives a different
        // sequence from the insertion order.
        for (const char* domain : {"b.com", "a.cn", "c.net"})
            rows.append(
                {QString::fromLatin1(domain), {}, {u"已注册"_qs, {}, {}, {}, {}, {}, {}, {}}});
        awaitTask(store->addRows(rows));
    }
    void TearDown() override {
        // The store is dropped before the workspace it was built on is torn down.
        store.reset();
        TemporaryWorkspace::TearDown();
    }
    static QStringList domainsOf(const QList<WatchRow>& rows) {
        QStringList domains;
        for (const WatchRow& row : rows)
            domains.append(row.domain);
        return domains;
    }

    std::optional<WatchListStore> store;
};

// The ids come in the order of the query itself, and reading them back keeps that order.
TEST_F(WatchPagesTest, IdsFollowTheQueryOrderAndRowsFollowTheIds) {
    // A default-constructed filter uses the store's own ordering, while byDomain sorts on the
    // domain column; each ordering must survive the ids-then-rows round trip.
    WatchFilter byDomain;
    byDomain.sortColumn = u"domain"_qs;
    for (const WatchFilter& filter : {WatchFilter{}, byDomain}) {
        const QList<WatchRow> whole = awaitTask(store->query(filter));
        const QList<qint64> ids = awaitTask(store->queryIds(filter));
        EXPECT_EQ(domainsOf(awaitTask(store->rowsByIds(ids))), domainsOf(whole));
    }
    // Under byDomain the ids are a.cn, b.com, c.net, so index 1 is b.com. After the delete and the
    // prepend, the list reads c.net, a.cn, (deleted b.com), c.net, which gives the three names
    // expected below.
    QList<qint64> ids = awaitTask(store->queryIds(byDomain));
    awaitTask(store->deleteByIds({ids.at(1)}));
    ids.prepend(ids.at(2));
    EXPECT_THAT(domainsOf(awaitTask(store->rowsByIds(ids))),
                ElementsAre(u"c.net"_qs, u"a.cn"_qs, u"c.net"_qs))
        << "a deleted id is left out, a repeated one read again";
}

// The expiry defaults to empty, which isExpired treats as not expired.
WatchRow row(qint64 id, const QString& domain, const QString& expiry = {}) {
    WatchRow made;
    made.id = id;
    made.domain = domain;
    made.fields.expDate = expiry;
    return made;
}

TEST(WatchTableModel, PagesSelectionAndReplacedRows) {
    // The clock is pinned to 2030-05-01 12:00, so the expiry tint does not depend on the real
    // date.
    WatchTableModel model([] { return QDateTime(QDate(2030, 5, 1), QTime(12, 0)); });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy pages(&model, &WatchTableModel::pageNeeded);

    QList<qint64> ids;
    for (qint64 id = 1; id <= 250; ++id)
        ids.append(id);
    // rowCount follows the id list, not the loaded rows: 250 rows exist, but only the row for id 1
    // has data.
    model.reset(ids, {row(1, u"one.com"_qs)});
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_EQ(model.index(0, 1).data().toString(), u"one.com"_qs);
    EXPECT_FALSE(model.index(120, 1).data().isValid());
    // Row 130 lies in the same page as row 120, which was already requested, so no second signal
    // fires. That page is reported as index 1 with a full kPageSize of ids.
    static_cast<void>(model.index(130, 1).data());
    ASSERT_EQ(pages.size(), 1) << "each page is asked for once";
    EXPECT_EQ(pages.at(0).at(0).toInt(), 1);
    EXPECT_EQ(pages.at(0).at(1).value<QList<qint64>>().size(), WatchTableModel::kPageSize);

    // Rows are placed by id. Id 150 lands at row 149 because ids start at 1, and id 999 matches no
    // listed id. The expiry 2030-04-30 falls before the pinned clock, so column 5 reports expired.
    model.setPage({row(150, u"mid.com"_qs, u"2030-04-30 00:00"_qs), row(999, u"stray.com"_qs)});
    EXPECT_EQ(model.index(149, 1).data().toString(), u"mid.com"_qs);
    EXPECT_TRUE(model.index(149, 5).data(WatchTableModel::ExpiredRole).toBool());

    EXPECT_EQ(model.selectionState(), Qt::Unchecked);
    model.toggle(149);
    model.toggle(0);
    EXPECT_EQ(model.selectionState(), Qt::PartiallyChecked);
    // Toggling row 149 before row 0 still yields {1, 150}, so selectedIds is not in toggle order.
    EXPECT_EQ(model.selectedIds(), (QList<qint64>{1, 150}));
    // The replacement is matched by domain. The shown row keeps id 150 and its check mark, but
    // takes the new 2031 expiry, which clears the tint.
    model.replaceByDomain(row(7, u"mid.com"_qs, u"2031-01-01"_qs));
    EXPECT_EQ(model.rowAt(149)->id, 150) << "the shown row keeps its place";
    EXPECT_EQ(model.index(149, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model.index(149, 5).data(WatchTableModel::ExpiredRole).toBool());
    // Selecting all counts every one of the 250 ids, including rows whose data was never loaded.
    model.setAllSelected(true);
    EXPECT_EQ(model.selectionState(), Qt::Checked);
    EXPECT_EQ(model.selectedCount(), 250);
    model.reset({}, {});
    EXPECT_EQ(model.selectionState(), Qt::Unchecked);
}

TEST(WatchTableModel, ExpiryIsJudgedAgainstNow) {
    const QDateTime now(QDate(2030, 5, 1), QTime(12, 0));
    struct Case {
        QString expiry;
        bool expired;
    };
    // Empty or unparsable text is never expired. Both date-time and date-only forms are compared
    // with the pinned time, so 11:59 and 2030-04-30 fall before it, while 12:01 and 2030-05-02 do
    // not.
    const Case cases[] = {{{}, false},
                          {u"not a date"_qs, false},
                          {u"2030-05-01 11:59"_qs, true},
                          {u"2030-05-01 12:01"_qs, false},
                          {u"2030-04-30"_qs, true},
                          {u"2030-05-02"_qs, false}};
    for (const Case& c : cases)
        EXPECT_EQ(WatchTableModel::isExpired(row(1, u"x.com"_qs, c.expiry), now), c.expired)
            << c.expiry.toStdString();
}

} // namespace
