// The whole road of one working session, clicked through the real home shell over a real
// workspace file: a dictionary picked on the generator, prefixes generated, suffixes ticked and
// the names handed to the query page, looked up against a loopback WHOIS registry, the
// registered ones copied to the watch list, shown there with their expiry dates and exported to
// CSV, which is read back.
#include "ShellTestSupport.h"
#include "support/AwaitTask.h"

#include "fakes/ClosedLoopbackPort.h"
#include "fakes/FakeWhoisServer.h"
#include "generator/DictionaryStore.h"
#include "generator/GeneratorScreen.h"
#include "generator/PrefixListModel.h"
#include "lookup/LookupTables.h"
#include "query/QueryScreen.h"
#include "query/QueryTableModel.h"
#include "shell/HomeShell.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchTableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <chrono>

using namespace kelvarn;
using namespace std::chrono_literals;

namespace {

// Upper bound, in milliseconds, for every qWaitFor in the test. Each wait returns as soon as its
// condition holds, so the bound only matters when a step never completes.
constexpr int kWaitMs = 15000;

// Replies as the .com and .net registry gives them: one with a full expiry time, one with a
// date alone; every other name is free.
const QByteArray kTimedReply = "Domain Name: {name}\r\n"
                               "Registrar: Loopback Registrar\r\n"
                               "Creation Date: 2001-02-03T04:05:06Z\r\n"
                               "Registry Expiry Date: 2031-02-03T04:05:06Z\r\n"
                               "Domain Status: ok\r\n";
// The watch list shows this reply's dates with 00:00 added (2010-07-08 00:00), so this reply
// checks that an expiry given as a date alone is still read.
const QByteArray kDateOnlyReply = "Domain Name: {name}\r\n"
                                  "Registrar: Loopback Registrar\r\n"
                                  "Creation Date: 2010-07-08\r\n"
                                  "Registry Expiry Date: 2030-05-06\r\n"
                                  "Domain Status: clientTransferProhibited\r\n";
// Set as the default script in SetUp. Of the eight generated names, the six other than
// velmohub.com and quarvlab.net get this reply and fall outside the registered filter.
const QByteArray kFreeReply = "No match for domain.\r\n";

// The quoted fields of each line of an exported CSV, the byte-order mark left out.
QList<QStringList> csvRows(QByteArray bytes) {
    // An exported file may begin with the UTF-8 byte-order mark. Stripping it keeps the mark out
    // of the first header field, which is compared as plain text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QStringList> rows;
    // Trimming each line also drops the \r of a \r\n line end. Empty lines are skipped, so a
    // trailing newline adds no row.
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        QString trimmed = line.trimmed();
        // Only the outer quotes are cut, and the inner separator "," then splits the fields. For
        // example, the line "a","b" becomes a","b after the cut and splits into a and b.
        if (trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
            trimmed = trimmed.mid(1, trimmed.size() - 2);
        rows.append(trimmed.split(QStringLiteral("\",\"")));
    }
    return rows;
}

// Fixture on top of the temporary app folder. It points usage events at a closed port, runs a
// loopback WHOIS registry, and opens a workspace holding one stored dictionary. It also answers
// every file-choice dialog with a fixed path in the folder and records each request.
class WholeRoadTest : public TemporaryAppFolder {
protected:
    // The order matters. The registry must be listening before its address goes into the lookup
    // tables, and the workspace must be open before dictionary rows are written to its database.
    void SetUp() override {
        TemporaryAppFolder::SetUp();
        // Usage events go to a port where nobody listens.
        qputenv("KELVARN_API_BASE",
                QByteArray("http://127.0.0.1:") + QByteArray::number(fakes::closedLoopbackPort()));
        ASSERT_TRUE(registry.listen());
        // The default script comes first, then two per-domain scripts. Only velmohub.com (full
        // timestamps) and quarvlab.net (date only) answer as registered.
        registry.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kFreeReply, 0});
        registry.setScriptForDomain("velmohub.com",
                                    {fakes::WhoisScript::Behaviour::Reply, kTimedReply, 0});
        registry.setScriptForDomain("quarvlab.net",
                                    {fakes::WhoisScript::Behaviour::Reply, kDateOnlyReply, 0});

        // The workspace is built for user 10001, and the next step also stores that id as the
        // user_uid setting.
        workspace = WorkspaceDatabase(QStringLiteral("10001"), newWorkspaceId());
        awaitTask(workspace.open());
        awaitTask(workspace.setSetting(QStringLiteral("user_uid"), QStringLiteral("10001")));
        // Opening the workspace installed its suffix tables; the two suffixes of the road go to
        // the loopback registry and nothing leaves the machine.
        LookupTables tables;
        // Both suffixes map to the same loopback address, so all eight lookups of the run arrive
        // at this one registry and show up in receivedQueries().
        for (const char* suffix : {"com", "net"}) {
            tables.whoisServers.insert(QString::fromLatin1(suffix), registry.address());
            tables.knownSuffixes.insert(QString::fromLatin1(suffix));
        }
        // The static install stays in force after this test unless TearDown puts
        // LookupTables::builtIn() back.
        LookupTables::install(tables);

        // Adds a group row (parent 0) and a child dictionary under it holding velmo,quarv. The
        // picker later labels the child as group / child, and its returned id names the picker's
        // action.
        DictionaryStore dictionaries(workspace.database());
        const qint64 group = awaitTask(dictionaries.addDictionaryRow(QStringLiteral("品牌"), 0));
        dictionaryId = awaitTask(dictionaries.addDictionaryRow(QStringLiteral("词根"), group,
                                                               QStringLiteral("velmo,quarv")));

        // Every file dialog is answered with folder/关注导出, a path with no extension, and the
        // request is recorded in askedFor. The export later writes that path plus .csv.
        answerFileChoicesWith([this](const FileChoice& choice) -> std::optional<QString> {
            askedFor.append(choice);
            return folder.filePath(QStringLiteral("关注导出"));
        });
    }
    // TearDown undoes SetUp in reverse. It clears the dialog hook and destroys the shell before
    // the workspace closes, then restores the built-in lookup tables and the environment for later
    // tests.
    void TearDown() override {
        answerFileChoicesWith({});
        shell.reset();
        awaitTask(workspace.close());
        LookupTables::install(LookupTables::builtIn());
        qunsetenv("KELVARN_API_BASE");
        TemporaryAppFolder::TearDown();
    }

    // Creates, sizes and shows the shell with short ShellTimings, then waits for isRestoring() to
    // turn false. The test clicks nothing before that.
    HomeShell& openShell() {
        shell = std::make_unique<HomeShell>(
            workspace, QStringLiteral("用户"), [] {}, nullptr, ShellTimings{10ms, 10ms, 50ms});
        shell->resize(1400, 900);
        shell->show();
        // EXPECT rather than ASSERT is used here because gtest's fatal assertions need a void
        // function, and this one returns HomeShell&.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->isRestoring(); }, kWaitMs));
        return *shell;
    }
    // Types the lines as keystrokes, with Return between them and none after the last. For
    // example, {hub, lab} becomes the text hub\nlab.
    static void typeLines(const QString& boxName, const QStringList& lines) {
        auto* box = awaitShown<QPlainTextEdit>(boxName);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines.at(i));
        }
    }
    // Clicks 8 px from the left edge at mid-height, then asserts the box is checked. A box already
    // ticked before the call would be unticked by the click and fail here.
    static void tick(const QString& name) {
        auto* box = awaitShown<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_TRUE(box->isChecked()) << name.toStdString();
    }
    // Sets the index directly instead of opening the popup. findText gives -1 for a missing entry,
    // and ASSERT_GE reports that together with the text.
    static void choose(const QString& comboName, const QString& text) {
        auto* combo = awaitShown<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr) << comboName.toStdString();
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    // Returns an empty string when no NoticeBar belongs to the context. A qWaitFor on the notice
    // text then keeps polling instead of dereferencing null.
    static QString noticeOf(QWidget* context) {
        const NoticeBar* bar = NoticeBar::of(context);
        return bar ? bar->text() : QString();
    }

    // Loopback WHOIS server. receivedQueries() lets the test count the lookups of the run.
    fakes::FakeWhoisServer registry;
    WorkspaceDatabase workspace;
    // Id of the child dictionary, used to find its action in the picker.
    qint64 dictionaryId = 0;
    // Every FileChoice the dialog hook was asked for. The export step expects exactly one.
    QList<FileChoice> askedFor;
    // Owned by the fixture so that TearDown can destroy it before closing the workspace.
    std::unique_ptr<HomeShell> shell;
};

} // namespace

// Each page consumes the output of the one before, so any ASSERT that fails stops the road at that
// step.
TEST_F(WholeRoadTest, FromADictionaryToTheExportedWatchList) {
    HomeShell& home = openShell();
    ASSERT_EQ(home.currentPage(), HomeShell::Generator);

    // The generator: the dictionary into the left box, two words typed into the right one.
    auto* picker = awaitShown<QPushButton>(QStringLiteral("dictionaryPicker"));
    ASSERT_NE(picker, nullptr);
    // Waits for the picker to become enabled before searching it for the stored dictionary's
    // action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isEnabled(); }, kWaitMs));
    // The action is named dictionary_ followed by the row id returned in SetUp.
    auto* entry =
        picker->findChild<QAction*>(QStringLiteral("dictionary_") + QString::number(dictionaryId));
    ASSERT_NE(entry, nullptr) << "the picker offers the stored dictionary";
    entry->trigger();
    EXPECT_EQ(picker->text(), QStringLiteral("品牌 / 词根"));
    // Import fills the left box with the dictionary's words one per line: velmo,quarv becomes
    // velmo\nquarv.
    clickShown(QStringLiteral("leftWordsImport"));
    EXPECT_EQ(shownWidget<QPlainTextEdit>(QStringLiteral("leftWordsBox"))->toPlainText(),
              QStringLiteral("velmo\nquarv"));
    typeLines(QStringLiteral("rightWordsBox"), {QStringLiteral("hub"), QStringLiteral("lab")});

    clickShown(QStringLiteral("startGeneration"));
    auto* generator = awaitShown<GeneratorScreen>(QStringLiteral("generatorScreen"));
    ASSERT_NE(generator, nullptr);
    // The wait needs generation finished and a count of 4. That is 2 left words × 2 right words,
    // each left word joined to each right word.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !generator->generationStatus().generating &&
                   generator->generationStatus().count == 4;
        },
        kWaitMs));
    PrefixListModel* prefixes = generator->prefixModel();
    ASSERT_EQ(prefixes->rowCount(), 4);
    prefixes->index(0).data(); // a shown list asks for its rows this way
    // Rows load on demand after the first data() request. Waiting for row 3 makes sure the last of
    // the four is loaded before any row is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefixes->isRowLoaded(3); }, kWaitMs));
    QStringList generated;
    for (int row = 0; row < 4; ++row)
        generated.append(prefixes->index(row).data().toString());
    // The left word varies slowest: velmo+hub, velmo+lab, then quarv+hub, quarv+lab.
    EXPECT_EQ(generated, (QStringList{QStringLiteral("velmohub"), QStringLiteral("velmolab"),
                                      QStringLiteral("quarvhub"), QStringLiteral("quarvlab")}));

    // Two suffixes ticked, and the names handed to the query page.
    tick(QStringLiteral("suffix_.com"));
    tick(QStringLiteral("suffix_.net"));
    // Hands the prefixes with the ticked suffixes to the query page, and the shell switches to
    // that page.
    clickShown(QStringLiteral("addToQuery"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.currentPage() == HomeShell::Query; }, kWaitMs));
    auto* query = awaitShown<QueryScreen>(QStringLiteral("queryScreen"));
    ASSERT_NE(query, nullptr);
    QueryTableModel* table = query->tableModel();
    // 4 prefixes × 2 suffixes gives 8 names in the query table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->total() == 8; }, kWaitMs));

    // The run, against the loopback registry, to its end.
    auto* startStop = awaitShown<QPushButton>(QStringLiteral("startStopButton"));
    ASSERT_NE(startStop, nullptr);
    // The idle button shows the start text. The wait below takes its return to that text as the
    // end of the run.
    EXPECT_EQ(startStop->text(), QStringLiteral("开始查询"));
    QTest::mouseClick(startStop, Qt::LeftButton);
    // Both conditions are needed. Eight received queries may be seen before the results are
    // written, and the start text alone also holds before the run begins.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return registry.receivedQueries().size() == 8 &&
                   startStop->text() == QStringLiteral("开始查询");
        },
        kWaitMs))
        << registry.receivedQueries().size() << " queries, button "
        << startStop->text().toStdString();

    // Only the registered names, each selected by a click on its row.
    choose(QStringLiteral("statusFilterCombo"), QStringLiteral("已注册"));
    // The filter leaves 2 rows. cachedRow can be empty until a row is fetched, so the wait also
    // covers both rows being cached before their domains are read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return table->total() == 2 && table->cachedRow(0).has_value() &&
                   table->cachedRow(1).has_value();
        },
        kWaitMs));
    QStringList registered;
    for (int row = 0; row < 2; ++row) {
        registered.append(table->cachedRow(row)->domain);
        EXPECT_EQ(table->index(row, QueryTableModel::StatusColumn).data().toString(),
                  QStringLiteral("已注册"));
    }
    // Sorted so that the comparison does not depend on the table's row order.
    registered.sort();
    EXPECT_EQ(registered,
              (QStringList{QStringLiteral("quarvlab.net"), QStringLiteral("velmohub.com")}));
    // Every added name starts selected and the select-all box acts on every row, whatever the
    // filter: one click clears them all, then a click on each registered row selects it.
    const auto selectedText = [] {
        auto* count = shownWidget<QLabel>(QStringLiteral("selectedCount"));
        return count ? count->text() : QString();
    };
    // All eight added names start selected, yet the label reads 2 with the filter on. So the count
    // covers only the rows the filter shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedText() == QStringLiteral("已选 2 个域名"); },
                                kWaitMs));
    clickShown(QStringLiteral("actionSelectAll"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedText() == QStringLiteral("已选 0 个域名"); },
                                kWaitMs));
    auto* view = awaitShown<QTableView>(QStringLiteral("queryTable"));
    ASSERT_NE(view, nullptr);
    for (int row = 0; row < 2; ++row) {
        // Clicks 4 px inside the right edge of each row's status cell, at its vertical centre. The
        // count of 2 checked next confirms that each click selected its row.
        const QRect cell = view->visualRect(table->index(row, QueryTableModel::StatusColumn));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 4, cell.center().y()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedText() == QStringLiteral("已选 2 个域名"); },
                                kWaitMs));

    // Copied to the watch list, which the shell shows at once.
    choose(QStringLiteral("actionCombo"), QStringLiteral("导出选中域名到【关注域名】"));
    // Confirming this action copies the two selected names, and the shell switches to the
    // watch-list page.
    clickShown(QStringLiteral("actionConfirm"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return home.currentPage() == HomeShell::WatchList; }, kWaitMs));
    auto* watch = awaitShown<WatchListScreen>(QStringLiteral("watchListScreen"));
    ASSERT_NE(watch, nullptr);
    // isLoading() must also be false, so the two rows counted come from a finished load.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !watch->isLoading() && watch->model().rowCount() == 2; }, kWaitMs))
        << watch->model().rowCount() << " rows";
    QMap<QString, QStringList> shown; // domain → suffix, status, registration and expiry texts
    for (int row = 0; row < 2; ++row) {
        // Only columns 1 to 5 are read. Column 1 gives the domain used as the key, and column 0 is
        // not checked.
        const auto text = [&](int column) {
            return watch->model().index(row, column).data().toString();
        };
        shown.insert(text(1), {text(2), text(3), text(4), text(5)});
    }
    // Full timestamps are shown to the minute, with the seconds dropped: 2001-02-03T04:05:06Z
    // becomes 2001-02-03 04:05.
    EXPECT_EQ(
        shown.value(QStringLiteral("velmohub.com")),
        (QStringList{QStringLiteral("com"), QStringLiteral("已注册"),
                     QStringLiteral("2001-02-03 04:05"), QStringLiteral("2031-02-03 04:05")}));
    // A date given without a time is shown at 00:00.
    EXPECT_EQ(
        shown.value(QStringLiteral("quarvlab.net")),
        (QStringList{QStringLiteral("net"), QStringLiteral("已注册"),
                     QStringLiteral("2010-07-08 00:00"), QStringLiteral("2030-05-06 00:00")}));

    // Exported to CSV through the file chooser, and read back.
    clickShown(QStringLiteral("watchSelectAll"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* count = shownWidget<QLabel>(QStringLiteral("watchSelectedCount"));
            return count && count->text() == QStringLiteral("已选 2 个域名");
        },
        kWaitMs));
    choose(QStringLiteral("watchAction"), QStringLiteral("导出选中域名到EXCEL"));
    clickShown(QStringLiteral("watchActionConfirm"));
    // The dialog answer had no extension, so the file written is that path plus .csv.
    const QString written = folder.filePath(QStringLiteral("关注导出.csv"));
    // The export is taken as complete once the success notice names the full written path; only
    // then is the file opened.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return noticeOf(watch) == QStringLiteral("导出成功：") + written; }, kWaitMs))
        << noticeOf(watch).toStdString();
    // Exactly one dialog was requested, and it was a save dialog suggesting a name that starts
    // with whois_follow_. The hook ignores that suggestion and answers with its fixed path.
    ASSERT_EQ(askedFor.size(), 1);
    EXPECT_TRUE(askedFor.first().save);
    EXPECT_TRUE(askedFor.first().suggestedName.startsWith(QStringLiteral("whois_follow_")));

    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = csvRows(file.readAll());
    // One header line plus the two exported names.
    ASSERT_EQ(rows.size(), 3);
    // Only the first five header fields are checked, so any further columns may differ.
    EXPECT_EQ(
        rows.first().mid(0, 5),
        (QStringList{QStringLiteral("域名"), QStringLiteral("域名后缀"), QStringLiteral("注册状态"),
                     QStringLiteral("注册日期"), QStringLiteral("过期日期")}));
    QMap<QString, QStringList> exported;
    // Each data row is keyed by its domain and holds the next four fields, the same layout as
    // shown. One map comparison then checks the CSV against what the watch list displayed.
    for (const QStringList& row : rows.mid(1))
        exported.insert(row.value(0), row.mid(1, 4));
    EXPECT_EQ(exported, shown);
}
