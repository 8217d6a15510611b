// The query screen, offscreen, as users drive it:
// (a) a million rows: the scroll bar jumps to 20 random places; the time until the rows in view
//     are real rows (not "加载中...") is reported as its 95th percentile;
// (b) after scrolling from end to end through those rows: the resident memory;
// (c) a run of 100,000 names against the loopback WHOIS fake at concurrency 30 per group with the
//     screen shown: how late the event loop ever was, and names per second beside
//     `kelvarn-cli query run` on the same input and settings in the same process run.
#include "BenchWorkspace.h"
#include "CliRun.h"

#include "fakes/FakeServerThread.h"
#include "lookup/LookupTables.h"
#include "query/QueryRunner.h"
#include "query/QueryScreen.h"
#include "query/QueryServices.h"
#include "query/QueryTableModel.h"
#include "shell/ApplicationModule.h"
#include "storage/Database.h"
#include "support/LatenessProbe.h"
#include "ui/NumberStepper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

constexpr int kMillion = 1000000;
constexpr int kRunNames = 100000;
const QByteArray kReply = "Domain Name: X\r\nCreation Date: 2020-05-01T10:20:30Z\r\n"
                          "Registrar: Example Registrar\r\n";

qint64 residentMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

// A million names with replies as long as registries send (4,000 characters on every tenth row).
void fillMillion(BenchWorkspace& bench) {
    for (int start = 0; start < kMillion; start += 100000) {
        QStringList names;
        names.reserve(100000);
        for (int i = start; i < start + 100000; ++i)
            names.append(QStringLiteral("name%1.com").arg(i, 7, 10, QLatin1Char('0')));
        QCoro::waitFor(bench.store->addNames(names));
    }
    auto replies = [](SqlConnection& c) {
        c.exec(QStringLiteral("UPDATE query_results SET reg_status = 0, status_text = '已注册', "
                              "query_state = 'done', created_date = '2020-05-01', registrar = "
                              "'Example Registrar', raw = CASE WHEN id % 10 = 0 THEN "
                              "printf('%.4000c', 'x') ELSE 'Domain Name: X' END"));
    };
    QCoro::waitFor(bench.workspace.database()->run(std::move(replies)));
}

// Waits as the application does, in a running event loop. QTest::qWaitFor sleeps 10 ms between
// its rounds of events, which would hold every lookup of a run up at each of its network steps.
bool waitInEventLoop(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(20);
    if (!done())
        loop.exec();
    return done();
}

bool viewIsLoaded(QueryScreen& screen, QTableView& table) {
    const int top = std::max(0, table.rowAt(0));
    int bottom = table.rowAt(table.viewport()->height() - 1);
    if (bottom < 0)
        bottom = static_cast<int>(screen.tableModel()->total()) - 1;
    return screen.tableModel()->cachedRow(top).has_value() &&
           screen.tableModel()->cachedRow(bottom).has_value();
}

// Milliseconds until the rows in view are loaded after the scroll bar moved to value.
qint64 jumpTo(QueryScreen& screen, QTableView& table, int value) {
    QElapsedTimer clock;
    clock.start();
    table.verticalScrollBar()->setValue(value);
    while (!viewIsLoaded(screen, table))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return clock.elapsed();
}

std::unique_ptr<QueryScreen> showScreen(BenchWorkspace& bench, QueryRunner& runner) {
    auto screen = std::make_unique<QueryScreen>(
        bench.workspace, runner,
        QStringList{QStringLiteral("createdDate"), QStringLiteral("registrar")},
        QStringLiteral("whois"), [] {});
    screen->resize(1280, 760);
    screen->show();
    (void)QTest::qWaitForWindowExposed(screen.get());
    return screen;
}

void millionRows(const QueryServices& services) {
    BenchWorkspace bench;
    fillMillion(bench);
    QueryRunner runner(*bench.store, services);
    auto screen = showScreen(bench, runner);
    auto* table = screen->findChild<QTableView*>(QStringLiteral("queryTable"));
    (void)QTest::qWaitFor([&] { return screen->tableModel()->total() == kMillion; }, 60000);
    (void)QTest::qWaitFor([&] { return viewIsLoaded(*screen, *table); }, 60000);

    QRandomGenerator random(20261216);
    QList<qint64> jumps;
    const int maximum = table->verticalScrollBar()->maximum();
    for (int i = 0; i < 20; ++i)
        jumps.append(jumpTo(*screen, *table, random.bounded(maximum + 1)));
    std::sort(jumps.begin(), jumps.end());
    std::printf("(a) 20 jumps over %d rows: median %lld ms, p95 %lld ms, worst %lld ms\n", kMillion,
                static_cast<long long>(jumps.at(9)), static_cast<long long>(jumps.at(18)),
                static_cast<long long>(jumps.last()));

    QElapsedTimer clock;
    clock.start();
    const int step = table->viewport()->height();
    for (int value = 0; value <= maximum; value += step * 100)
        jumpTo(*screen, *table, value);
    jumpTo(*screen, *table, maximum);
    std::printf("(b) scrolled end to end in %.1f s: resident %lld MB (peak %lld MB), "
                "%d pages cached\n",
                clock.elapsed() / 1000.0, static_cast<long long>(residentMb("VmRSS:")),
                static_cast<long long>(residentMb("VmHWM:")),
                screen->tableModel()->cachedPageCount());
}

void runWithScreen(const QueryServices& services, const QString& server) {
    // The same names and arguments for both runs.
    QTemporaryDir cliDir;
    if (!addThroughCli(cliDir.path(), benchNames(kRunNames))) {
        std::printf("(c) the names could not be added through the command line\n");
        return;
    }
    // The same settings on both sides, spelled out: the screen's own default delay (500 ms
    // before every lookup) would cap it at 30 names per group every half second.
    constexpr int kConcurrency = 30;
    constexpr int kRetries = 1;
    constexpr int kDelayMs = 0;
    QStringList runArgs{QStringLiteral("run"),         QStringLiteral("--concurrency"),
                        QString::number(kConcurrency), QStringLiteral("--retries"),
                        QString::number(kRetries),     QStringLiteral("--delay"),
                        QString::number(kDelayMs)};
    for (const char* suffix : {"com", "cn", "top"})
        runArgs << QStringLiteral("--whois") << QString::fromLatin1(suffix) + u'=' + server;
    const CliRun cli = runCli(queryArgs(cliDir.path()) + runArgs);

    BenchWorkspace bench;
    QCoro::waitFor(bench.store->addNames(benchNames(kRunNames)));
    LookupTables tables = *LookupTables::current();
    for (const char* suffix : {"com", "cn", "top"})
        tables.overrideWhoisServer(QString::fromLatin1(suffix) + u'=' + server);
    LookupTables::install(tables);
    QueryRunner runner(*bench.store, services);
    auto screen = showScreen(bench, runner);
    (void)QTest::qWaitFor([&] { return screen->tableModel()->total() == kRunNames; }, 60000);
    screen->findChild<NumberStepper*>(QStringLiteral("concurrencyStepper"))->setValue(kConcurrency);
    screen->findChild<NumberStepper*>(QStringLiteral("retriesStepper"))->setValue(kRetries);
    screen->findChild<NumberStepper*>(QStringLiteral("delayStepper"))->setValue(kDelayMs);

    QElapsedTimer clock;
    LatenessProbe probe(10);
    clock.start();
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("startStopButton")),
                      Qt::LeftButton);
    (void)waitInEventLoop([&] { return runner.isRunning(); }, 60000);
    (void)waitInEventLoop([&] { return !runner.isRunning() && runner.isSettled(); }, 3600000);
    const double seconds = clock.elapsed() / 1000.0;
    const double screenRate = kRunNames / seconds;
    const double cliRate = cli.succeeded ? kRunNames / cli.seconds : 0;
    std::printf("(c) %d names at concurrency 30: screen %.0f names/s, event loop at most %lld ms "
                "late; kelvarn-cli %.0f names/s%s; screen/cli %.0f %%\n",
                kRunNames, screenRate, static_cast<long long>(probe.worstMs()), cliRate,
                cli.succeeded ? "" : " (failed)", cliRate > 0 ? 100 * screenRate / cliRate : 0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each figure shows as soon as it is measured, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    prepareApplication(app, {});
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kReply, 0});
    });
    const QueryServices services =
        standardQueryServices([](QString) -> QCoro::Task<QString> { co_return {}; });
    const QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty() || parts.contains(QStringLiteral("rows")))
        millionRows(services);
    if (parts.isEmpty() || parts.contains(QStringLiteral("run")))
        runWithScreen(services, whois.server().address());
    return 0;
}
