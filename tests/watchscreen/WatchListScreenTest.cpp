/*
 * Drives the watch list screen end to end against a loopback WHOIS registry. Rows are seeded
 * straight into a WatchListStore on the workspace database. The screen then opens on the same
 * workspace, and its model is wrapped in a QAbstractItemModelTester; settle waits out each
 * asynchronous load. Actions are picked by index in the action combo box and confirmed. Results
 * are checked both in the shown model and by reading the store back. The tests cover adding names,
 * cards, filters, sorting, requeries, deletion, CSV export and paged loading.
 */
#include "ScreenFixture.h"

#include "fakes/ClosedLoopbackPort.h"
#include "settings/SensitiveWordFilter.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchListStore.h"
#include "watchlist/WatchTableModel.h"
#include "watchlist/WatchTableView.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

using namespace kelvarn;

namespace {

// The registrar and the 2031 expiry in this reply are what the tests later find stored for a name
// that was looked up.
const QByteArray kRegisteredReply = "Domain Name: {name}\r\n"
                                    "Registrar: Loopback Registrar\r\n"
                                    "Creation Date: 2001-02-03T04:05:06Z\r\n"
                                    "Registry Expiry Date: 2031-02-03T04:05:06Z\r\n"
                                    "Domain Status: ok\r\n";

// delayMs holds the reply back, so lookups can still be in flight when the screen goes away.
fakes::WhoisScript registered(int delayMs = 0) {
    return {fakes::WhoisScript::Behaviour::Reply, kRegisteredReply, delayMs};
}

// Dates are relative to today, so the expired and expiring cards sort rows the same way whenever
// the test runs.
QString inDays(int days) {
    return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

class WatchListScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        store.emplace(workspace.database());
    }
    void TearDown() override {
        // clear() only drops the pointer; the window itself is closed and deleted by the fixture's
        // closeAllWindows.
        screen.clear();
        store.reset();
        ScreenFixture::TearDown();
    }

    void seed(const QList<std::pair<QString, QString>>& domainsAndExpiry) {
        QList<WatchInsertRow> rows;
        for (const auto& [domain, expiry] : domainsAndExpiry) {
            // The suffix is everything after the first dot: "soon.com" gives "com". Every seeded
            // row is marked registered and given the requested expiry.
            WatchInsertRow row{domain, domain.section(u'.', 1), {}};
            row.fields.regStatusStr = QStringLiteral("已注册");
            row.fields.expDate = expiry;
            rows.append(row);
        }
        awaitTask(store->addRows(rows));
    }
    WatchListScreen* open(bool onExpiring = false) {
        screen = new WatchListScreen(workspace, onExpiring);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->resize(1200, 800);
        screen->show();
        // Warning mode reports model-contract breaches without aborting the screen test.
        tester = std::make_unique<QAbstractItemModelTester>(
            &screen->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        settle();
        return screen;
    }
    void settle() const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 5000));
    }
    QStringList shownDomains() const {
        QStringList domains;
        for (int row = 0; row < screen->model().rowCount(); ++row) {
            const WatchRow* shown = screen->model().rowAt(row);
            // Rows whose page has not been read appear as empty strings.
            domains.append(shown ? shown->domain : QString());
        }
        return domains;
    }
    // The tests use index 1 for CSV export, 3 for requery and 4 for delete.
    void chooseAction(int index) {
        find<QComboBox>(QStringLiteral("watchAction"))->setCurrentIndex(index);
        click(QStringLiteral("watchActionConfirm"));
    }
    QList<WatchRow> stored() { return awaitTask(store->query({})); }

    std::optional<WatchListStore> store;
    QPointer<WatchListScreen> screen;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(WatchListScreenTest, EmptyListShowsTheHintZeroCountersAndRefusesActions) {
    open();
    EXPECT_NE(find<QLabel>(QStringLiteral("watchEmpty")), nullptr);
    for (const char* card : {"watchCardTotal", "watchCardExpired", "watchCardExpiring"})
        EXPECT_TRUE(find<QPushButton>(QString::fromLatin1(card))->text().endsWith(u"\n 0 个"));
    // With nothing listed, each of the five actions gives the same refusal notice.
    for (int action = 0; action <= 4; ++action) {
        chooseAction(action);
        EXPECT_EQ(notice(screen), QStringLiteral("可操作域名为空")) << action;
    }
}

TEST_F(WatchListScreenTest, AddedNamesAreNormalisedFilteredLookedUpAndShown) {
    registry.setDefaultScript(registered());
    // The filter is a shared singleton, so it is reset once the add finishes.
    SensitiveWordFilter::instance().setWords({QStringLiteral("forbidden")});
    open();
    click(QStringLiteral("watchAddButton"));
    waitFor<QPlainTextEdit>(QStringLiteral("watchAddText"))
        ->setPlainText(QStringLiteral(" Example.COM \r\n\nforbidden.com\nno-dot\n"));
    click(QStringLiteral("watchAddConfirm"));
    EXPECT_TRUE(waitForNotice(screen, QStringLiteral("关注域名查询完成")));
    SensitiveWordFilter::instance().setWords({});

    const QList<WatchRow> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].domain, QStringLiteral("example.com"));
    EXPECT_EQ(rows[0].fields.regStatusStr, QStringLiteral("已注册"));
    EXPECT_TRUE(rows[0].fields.expDate.startsWith(u"2031-02-03"));
    EXPECT_EQ(registry.receivedQueries(), QList<QByteArray>{"example.com\r\n"});
    // The shown row was replaced in place by the lookup's result.
    ASSERT_EQ(screen->model().rowCount(), 1);
    EXPECT_EQ(screen->model().rowAt(0)->fields.registrar, QStringLiteral("Loopback Registrar"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("watchCardTotal"))->text().endsWith(u" 1 个"));
}

TEST_F(WatchListScreenTest, CardsPickTheirRowsAndClearTheOtherFilters) {
    seed({{QStringLiteral("soon.com"), inDays(10)},
          {QStringLiteral("gone.com"), inDays(-3)},
          {QStringLiteral("later.com"), inDays(700)},
          {QStringLiteral("undated.cn"), QString()}});
    open();
    EXPECT_EQ(screen->model().rowCount(), 4);
    // The keyword "zzz" matches no row, so the empty hint appears.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("watchKeyword")), QStringLiteral("zzz"));
    click(QStringLiteral("watchSearch"));
    settle();
    EXPECT_EQ(screen->model().rowCount(), 0);
    EXPECT_NE(find<QLabel>(QStringLiteral("watchEmpty")), nullptr);

    struct Case {
        const char* card;
        QStringList domains;
    };
    // Expiring holds only soon.com (10 days away) and expired only gone.com (3 days past);
    // later.com, 700 days out, is in neither. Total lists all four, newest first, which is the
    // reverse of seeding order.
    const Case cases[] = {
        {"watchCardExpiring", {QStringLiteral("soon.com")}},
        {"watchCardExpired", {QStringLiteral("gone.com")}},
        {"watchCardTotal",
         {QStringLiteral("undated.cn"), QStringLiteral("later.com"), QStringLiteral("gone.com"),
          QStringLiteral("soon.com")}},
    };
    for (const Case& c : cases) {
        click(QString::fromLatin1(c.card));
        settle();
        EXPECT_EQ(shownDomains(), c.domains) << c.card;
        EXPECT_TRUE(find<QLineEdit>(QStringLiteral("watchKeyword"))->text().isEmpty());
        EXPECT_TRUE(find<QPushButton>(QString::fromLatin1(c.card))->property("active").toBool());
    }
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("watchCardExpiring"))->text().endsWith(u" 1 个"));
    // The past expiry tints its row; the others do not.
    EXPECT_TRUE(screen->model().index(2, 5).data(WatchTableModel::ExpiredRole).toBool());
    EXPECT_FALSE(screen->model().index(3, 5).data(WatchTableModel::ExpiredRole).toBool());
}

TEST_F(WatchListScreenTest, OpeningOnExpiringShowsTheNextThirtyDaysByExpiryDate) {
    seed({{QStringLiteral("soon.com"), inDays(10)}, {QStringLiteral("later.com"), inDays(700)}});
    // Opening on expiring sets the date field to the expiry date and the end date to today plus
    // 30. That admits soon.com but not later.com.
    open(true);
    EXPECT_EQ(shownDomains(), QStringList{QStringLiteral("soon.com")});
    EXPECT_EQ(find<QComboBox>(QStringLiteral("watchDateField"))->currentText(),
              QStringLiteral("过期日期"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("watchEndDate"))->text(), inDays(30));
    EXPECT_TRUE(
        find<QPushButton>(QStringLiteral("watchCardExpiring"))->property("active").toBool());
}

TEST_F(WatchListScreenTest, LengthBoxesTakeTypedNumbersAndClampTheArrows) {
    open();
    auto* maxBox = find<QLineEdit>(QStringLiteral("watchMaxLength"));
    // The non-digit is dropped, so "8x0" reads 80. The up arrow then clamps it to 50, and the down
    // arrow stops the minimum at 0.
    QTest::keyClicks(maxBox, QStringLiteral("8x0"));
    EXPECT_EQ(maxBox->text(), QStringLiteral("80"));
    click(QStringLiteral("watchMaxLengthUp"));
    EXPECT_EQ(maxBox->text(), QStringLiteral("50"));
    click(QStringLiteral("watchMinLengthDown"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("watchMinLength"))->text(), QStringLiteral("0"));
}

TEST_F(WatchListScreenTest, HeaderClicksSortAndFlip) {
    seed({{QStringLiteral("bb.com"), {}},
          {QStringLiteral("aa.com"), {}},
          {QStringLiteral("cc.com"), {}}});
    open();
    auto* header = find<WatchTableView>(QStringLiteral("watchTable"))->horizontalHeader();
    // The click lands 10 pixels into the domain section (column 1); the first click sorts
    // ascending with an arrow mark, and the second reverses the order.
    const auto clickDomainHeader = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        settle();
    };
    clickDomainHeader();
    EXPECT_EQ(shownDomains(), (QStringList{QStringLiteral("aa.com"), QStringLiteral("bb.com"),
                                           QStringLiteral("cc.com")}));
    EXPECT_TRUE(screen->model().headerData(1, Qt::Horizontal).toString().endsWith(u"↑"));
    clickDomainHeader();
    EXPECT_EQ(shownDomains(), (QStringList{QStringLiteral("cc.com"), QStringLiteral("bb.com"),
                                           QStringLiteral("aa.com")}));
}

TEST_F(WatchListScreenTest, RequeryWhileTheRegistryIsDownStoresTheFailure) {
    seed({{QStringLiteral("down.com"), inDays(100)}, {QStringLiteral("kept.cn"), inDays(100)}});
    // Only .com is re-routed to a closed port, so down.com fails while kept.cn still reaches the
    // registry.
    route({QStringLiteral("com")},
          QStringLiteral("127.0.0.1:") + QString::number(fakes::closedLoopbackPort()));
    open();
    // Select only down.com (the newest row is shown first) by clicking beside its domain text.
    auto* table = find<WatchTableView>(QStringLiteral("watchTable"));
    // Rows are shown newest first, so row 1 is down.com, the first name seeded.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->cellRect(1, 3).center());
    EXPECT_EQ(find<QLabel>(QStringLiteral("watchSelectedCount"))->text(),
              QStringLiteral("已选 1 个域名"));
    chooseAction(3);
    EXPECT_EQ(notice(screen), QStringLiteral("正在重新查询 1 个域名..."));
    EXPECT_TRUE(waitForNotice(screen, QStringLiteral("查询完成")));
    settle();
    for (const WatchRow& row : stored()) {
        EXPECT_EQ(row.fields.regStatusStr,
                  row.domain == u"down.com" ? QStringLiteral("查询失败") : QStringLiteral("已注册"))
            << row.domain.toStdString();
    }
}

TEST_F(WatchListScreenTest, LeavingDuringRequeryStillStoresTheResults) {
    // The 200 ms delay keeps both lookups running when the screen is deleted; the store must still
    // receive both replies.
    registry.setDefaultScript(registered(200));
    seed({{QStringLiteral("one.com"), {}}, {QStringLiteral("two.com"), {}}});
    open();
    click(QStringLiteral("watchSelectAll"));
    chooseAction(3);
    delete screen.data();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<WatchRow> rows = stored();
            return std::all_of(rows.cbegin(), rows.cend(), [](const WatchRow& row) {
                return row.fields.registrar == u"Loopback Registrar";
            });
        },
        10000));
    EXPECT_EQ(registry.receivedQueries().size(), 2);
}

TEST_F(WatchListScreenTest, DeleteAsksAndRemovesTheSelectedRows) {
    seed({{QStringLiteral("a.com"), {}},
          {QStringLiteral("b.com"), {}},
          {QStringLiteral("c.com"), {}}});
    open();
    auto* table = find<WatchTableView>(QStringLiteral("watchTable"));
    // Row 0 is c.com, the newest row; checking only it leaves the header box partly checked.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->cellRect(0, 0).center());
    EXPECT_EQ(find<QCheckBox>(QStringLiteral("watchSelectAllHeader"))->checkState(),
              Qt::PartiallyChecked);
    chooseAction(4);
    click(QStringLiteral("deleteConfirmCancel"));
    // The short wait gives a wrongly issued delete time to land before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(stored().size(), 3);
    chooseAction(4);
    click(QStringLiteral("deleteConfirmDelete"));
    EXPECT_TRUE(waitForNotice(screen, QStringLiteral("已删除 1 个域名")));
    settle();
    // Only c.com has gone; the rest stay newest first.
    EXPECT_EQ(shownDomains(), (QStringList{QStringLiteral("b.com"), QStringLiteral("a.com")}));
}

TEST_F(WatchListScreenTest, CsvExportWritesTheSelectedRows) {
    seed({{QStringLiteral("a.com"), QStringLiteral("2030-01-02")}, {QStringLiteral("b.cn"), {}}});
    open();
    click(QStringLiteral("watchSelectAll"));
    chooseAction(1);
    auto* dialog = waitFor<QFileDialog>(QStringLiteral("exportSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    // The save dialog opens with a suggested name containing whois_follow_.
    EXPECT_TRUE(dialog->selectedFiles().value(0).contains(u"whois_follow_"));
    const QString chosen = dir.filePath(QStringLiteral("out/list"));
    chooseInFileDialog(dialog, chosen);
    // Because the chosen name has no extension, ".csv" is appended to it.
    EXPECT_TRUE(
        waitForNotice(screen, QStringLiteral("导出成功：") + chosen + QStringLiteral(".csv")));
    QFile file(chosen + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"域名\",\"域名后缀\""));
    EXPECT_TRUE(bytes.contains("\"b.cn\",\"cn\",\"已注册\""));
    // Every value is quoted. a.com shows its suffix and status, then an empty field, then its
    // expiry.
    EXPECT_TRUE(bytes.contains("\"a.com\",\"com\",\"已注册\",\"\",\"2030-01-02"))
        << bytes.toStdString();
}

TEST_F(WatchListScreenTest, RowsArriveAPageAtATimeAsTheTableScrolls) {
    QList<std::pair<QString, QString>> many;
    for (int i = 0; i < 250; ++i)
        many.append({QStringLiteral("n%1.com").arg(i), {}});
    seed(many);
    open();
    // rowCount comes from the full id list at once, while the last row stays unloaded until the
    // table scrolls down to it.
    EXPECT_EQ(screen->model().rowCount(), 250);
    EXPECT_NE(screen->model().rowAt(0), nullptr);
    EXPECT_EQ(screen->model().rowAt(249), nullptr);
    auto* table = find<WatchTableView>(QStringLiteral("watchTable"));
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->model().rowAt(249) != nullptr; }, 5000));
    // The bottom row is n0.com, the first name seeded, since the list is newest first.
    EXPECT_EQ(screen->model().rowAt(249)->domain, QStringLiteral("n0.com"));
    // Selecting all reaches rows never read.
    click(QStringLiteral("watchSelectAll"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("watchSelectedCount"))->text(),
              QStringLiteral("已选 250 个域名"));
}

} // namespace
