// The query page: empty, a run under way, filtered, the row menu, the deletion-time mode and the
// add-names dialog.
#include "ShellAccess.h"
#include "Tour.h"

#include "lookup/LookupTables.h"
#include "query/QueryScreen.h"
#include "query/QueryTableModel.h"
#include "shell/AppRoot.h"
#include "shell/HomeShell.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace kelvarn::tour {

namespace {

// Number of generated names for the running step. The wait after confirming checks that the table
// total equals this exact number, so it relies on step 20 having left the table empty.
constexpr int kTourNames = 3000;

// Waits up to the default ten seconds for a visible widget named queryScreen and throws
// TourFailure if none shows.
QueryScreen* queryScreen(Tour& tour) {
    return tour.require<QueryScreen>(QStringLiteral("queryScreen"));
}

// The lookups of the tour go to its loopback WHOIS fake.
void routeToFake(Tour& tour) {
    // Works on a copy of the installed tables and overrides only com and net, with entries shaped
    // like com=<whoisServer>, then installs the copy; every other suffix keeps its server.
    LookupTables tables = *LookupTables::current();
    for (const char* suffix : {"com", "net"})
        tables.overrideWhoisServer(QString::fromLatin1(suffix) + u'=' + tour.whoisServer);
    LookupTables::install(tables);
}

// Only opens the dialog and fills it with one name per line, without confirming. Callers that want
// the names added click addNamesConfirm themselves, and step 25 leaves the dialog open for its
// picture.
void addNames(Tour& tour, const QStringList& names) {
    tour.click(QStringLiteral("addNamesButton"));
    tour.require<QPlainTextEdit>(QStringLiteral("addNamesText"))->setPlainText(names.join(u'\n'));
}

// Looks at the topmost visible row and the eleven after it, and at no row past total(). rowAt(0)
// is -1 when no row sits at the viewport top, and max turns that into row 0.
bool rowTextShown(QueryScreen* screen) {
    const QueryTableModel* model = screen->tableModel();
    auto* table = screen->findChild<QTableView*>(QStringLiteral("queryTable"));
    const int first = std::max(0, table->rowAt(0));
    for (int row = first; row < first + 12 && row < model->total(); ++row) {
        if (model->index(row, QueryTableModel::FirstOptionalColumn)
                .data(QueryTableModel::ProgressRole)
                .toBool())
            return true;
    }
    return false;
}

// A non-zero total alone is not enough: row 0 must also be cached, meaning its data has arrived
// and not just the count. The 300 ms settle then lets the view repaint.
void waitForFirstRows(Tour& tour, QueryScreen* screen, const QString& what) {
    tour.waitUntil(
        [&] {
            return screen->tableModel()->total() > 0 &&
                   screen->tableModel()->cachedRow(0).has_value();
        },
        what);
    tour.settle(300);
}

const StepRegistration steps{
    {QStringLiteral("20-query-empty.png"),
     [](Tour& tour) {
         openShellPage(tour, 1);
         tour.require(QStringLiteral("queryEmpty"));
     }},
    {QStringLiteral("21-query-running.png"),
     [](Tour& tour) {
         routeToFake(tour);
         QStringList names;
         // The index is padded to four digits and every third index gets .net, giving
         // velmora0000.net, velmora0001.com, velmora0002.com, velmora0003.net.
         for (int i = 0; i < kTourNames; ++i)
             names.append(QStringLiteral("velmora%1.%2")
                              .arg(i, 4, 10, QLatin1Char('0'))
                              .arg(i % 3 == 0 ? QStringLiteral("net") : QStringLiteral("com")));
         addNames(tour, names);
         tour.click(QStringLiteral("addNamesConfirm"));
         QueryScreen* screen = queryScreen(tour);
         // All 3000 names must be in the table before starting, so the run covers the whole list.
         tour.waitUntil([&] { return screen->tableModel()->total() == kTourNames; },
                        QStringLiteral("the names in the table"));
         tour.click(QStringLiteral("startStopButton"));
         // Returns while the run is still going, so the picture shows rows under lookup.
         tour.waitUntil([&] { return rowTextShown(screen); }, QStringLiteral("rows under lookup"));
     }},
    {QStringLiteral("22-query-filtered.png"),
     [](Tour& tour) {
         QueryScreen* screen = queryScreen(tour);
         // Lets step 21's run go on for 1.5 s. The button is clicked only if it still reads 停止查询;
         // any other text leaves it alone.
         tour.settle(1500);
         if (tour.find<QPushButton>(QStringLiteral("startStopButton"))->text() ==
             QStringLiteral("停止查询"))
             tour.click(QStringLiteral("startStopButton"));
         auto* filter = tour.require<QComboBox>(QStringLiteral("statusFilterCombo"));
         // If no entry has that text, findText gives -1, and setCurrentIndex(-1) clears the
         // selection instead of failing here.
         filter->setCurrentIndex(filter->findText(QStringLiteral("未注册")));
         waitForFirstRows(tour, screen, QStringLiteral("the unregistered rows"));
     }},
    {QStringLiteral("23-query-context-menu.png"),
     [](Tour& tour) {
         QueryScreen* screen = queryScreen(tour);
         auto* table = screen->findChild<QTableView*>(QStringLiteral("queryTable"));
         // Row 3 is taken from the filtered model. visualRect is empty when that row is missing or
         // scrolled out of view.
         const QRect cell =
             table->visualRect(screen->tableModel()->index(3, QueryTableModel::StatusColumn));
         QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
         tour.require<QMenu>(QStringLiteral("queryRowMenu"));
     }},
    {QStringLiteral("24-query-delete-time.png"),
     [](Tour& tour) {
         // A menu left open by step 23 would be drawn into the next capture, because capture
         // paints visible pop-up menus.
         if (auto* menu = tour.find<QMenu>(QStringLiteral("queryRowMenu")))
             menu->close();
         // The tab value is set before navigating, so opening page 1 lands in the deletion-time
         // mode.
         tour.root()->homeShell()->setQueryTabValue(QStringLiteral("deleteTime"));
         openShellPage(tour, 1);
         // A few new names, looked up for their deletion times, then only those shown.
         QueryScreen* screen = queryScreen(tour);
         waitForFirstRows(tour, screen, QStringLiteral("the rows of the deletion-time page"));
         // The total is read only after the page's rows have loaded, so the wait below can check
         // for exactly six more.
         const qint64 before = screen->tableModel()->total();
         addNames(tour, {QStringLiteral("quarvo.com"), QStringLiteral("velmora-shop.net"),
                         QStringLiteral("lanthe.com"), QStringLiteral("orvida.net"),
                         QStringLiteral("brisco.com"), QStringLiteral("tavel.com")});
         tour.click(QStringLiteral("addNamesConfirm"));
         tour.waitUntil([&] { return screen->tableModel()->total() == before + 6; },
                        QStringLiteral("the new names"));
         tour.click(QStringLiteral("startStopButton"));
         // Gives the button time to change its text after the click. Without it, the wait could
         // match 开始查询 from before the run; the 60 s timeout allows for a long run.
         tour.settle(500);
         tour.waitUntil(
             [&] {
                 return tour.find<QPushButton>(QStringLiteral("startStopButton"))->text() ==
                        QStringLiteral("开始查询");
             },
             QStringLiteral("the end of the deletion-time run"), 60000);
         auto* filter = tour.require<QComboBox>(QStringLiteral("statusFilterCombo"));
         filter->setCurrentIndex(filter->findText(QStringLiteral("查询成功")));
         waitForFirstRows(tour, screen, QStringLiteral("the names with deletion times"));
         tour.settle(300);
     }},
    {QStringLiteral("25-query-add-names.png"),
     [](Tour& tour) {
         // Leaves the dialog filled and unconfirmed; the last name is not ASCII.
         addNames(tour, {QStringLiteral("kestrel.com"), QStringLiteral("velmora-mall.net"),
                         QStringLiteral("品牌域名.com")});
     }},
};

} // namespace

} // namespace kelvarn::tour
