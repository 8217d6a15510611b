// The query command of kelvarn-cli: the query list of one workspace, headless. The workspace is
// claimed under its lock for as long as the command runs. Output lines are JSON for scripts.
#include "CliCommand.h"
#include "Interrupt.h"
#include "WorkspaceOptions.h"

#include "files/QueryExport.h"
#include "query/QueryListStore.h"
#include "query/QueryRunner.h"
#include "query/QueryServices.h"
#include "query/QuerySortColumn.h"
#include "storage/ArgumentError.h"
#include "storage/JsonText.h"
#include "storage/WorkspaceDatabase.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QJsonObject>

#include <cstdio>
#include <optional>

#ifdef _WIN32
#include <io.h>
// The Windows runtime spells the terminal test and descriptor lookup with a leading underscore;
// both branches define the same two names so the progress check in runQueries reads alike on every
// platform.
#define KELVARN_ISATTY _isatty
#define KELVARN_FILENO _fileno
#else
#include <unistd.h>
#define KELVARN_ISATTY isatty
#define KELVARN_FILENO fileno
#endif

using namespace kelvarn;
using cli::Options;
using cli::UsageError;

namespace {

// Printed by queryCommand when the command word is missing and handed to runInWorkspace, so both
// paths show the same text.
const QString kUsage =
    QStringLiteral("usage: kelvarn-cli query --uid U --workspace ID COMMAND [OPTIONS]\n"
                   "  add [FILE]\n"
                   "  run [--concurrency N] [--retries R] [--delay MS] [--mode whois|deleteTime] "
                   "[--only-selected] [--whois SUFFIX=SERVER]... [--rdap SUFFIX=URL]...\n"
                   "  list [--status CODE] [--offset N] [--sort COLUMN] [--desc]\n"
                   "  stats\n"
                   "  export --format txt|csv [--status CODE] [--selected 0|1] [--columns KEY,...] "
                   "FILE");

// Gives one compact JSON object with three counters; run and stats both print it, so scripts read
// one shape for either command.
QString statisticsLine(const QueryStatistics& statistics) {
    return compactJson(QJsonObject{{QStringLiteral("total"), statistics.total},
                                   {QStringLiteral("success"), statistics.success},
                                   {QStringLiteral("failed"), statistics.failed}});
}

// Each list row becomes one JSON object whose keys follow the QueryRow fields; listRows prints one
// such object per line.
QJsonObject rowObject(const QueryRow& row) {
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("domain"), row.domain},
            {QStringLiteral("suffix"), row.suffix},
            {QStringLiteral("statusText"), row.statusText},
            {QStringLiteral("createdDate"), row.createdDate},
            {QStringLiteral("expiryDate"), row.expiryDate},
            {QStringLiteral("registrar"), row.registrar},
            {QStringLiteral("registrant"), row.registrant},
            {QStringLiteral("email"), row.email},
            {QStringLiteral("nameServers"), row.nameServers},
            {QStringLiteral("domainStatus"), row.domainStatus},
            {QStringLiteral("raw"), row.raw},
            {QStringLiteral("error"), row.error},
            {QStringLiteral("regStatus"), row.regStatus},
            {QStringLiteral("deleteTime"), row.deleteTime}};
}

// Takes at most one FILE; with none, value(0) yields an empty path, the same path the separate
// command passes for standard input.
QCoro::Task<int> addNames(QueryListStore& store, QStringList args) {
    const QStringList files = Options(std::move(args)).rest();
    if (files.size() > 1)
        throw UsageError();
    const std::optional<QByteArray> input = cli::readInput(files.value(0));
    // Status 1 when the input can't be had; no message is printed here.
    if (!input)
        co_return 1;
    // Splitting on '\n' alone leaves carriage returns and empty entries for store.addNames:
    // "a.com\r\nb.com\n" gives "a.com\r", "b.com" and "".
    QStringList names = QString::fromUtf8(*input).split(u'\n');
    co_await store.addNames(std::move(names));
    // Prints the list's total after adding, not the number just added.
    cli::printOut(QString::number(co_await store.count()));
    co_return 0;
}

// Hours are not padded and may pass 24: 3725 s gives 3725/3600 = 1, 3725/60 % 60 = 2 and 3725 % 60
// = 5, so "1:02:05".
QString formatDuration(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The groups whose registry has refused queries in this run: their bound of the run's
// concurrency, the refusals, the pace of their query starts and the pause in force.
QString pacingText(const QList<GroupPacing>& pacing, int concurrency) {
    QString text;
    for (const GroupPacing& group : pacing) {
        // Groups with no refusals are skipped, so the text stays empty until some registry has
        // refused.
        if (group.refusals == 0)
            continue;
        // With label "com", bound 3, concurrency 5 and 2 refusals this gives "  [com 3/5, 2
        // refused".
        text += QStringLiteral("  [%1 %2/%3, %4 refused")
                    .arg(group.label)
                    .arg(group.bound)
                    .arg(concurrency)
                    .arg(group.refusals);
        // The pace shows only once it is positive, with one decimal.
        if (group.pace > 0)
            text += QStringLiteral(", %1/s").arg(group.pace, 0, 'f', 1);
        // The pause is converted from milliseconds: a pauseMs of 2500 shows as "paused 2.5s".
        if (group.paused())
            text += QStringLiteral(", paused %1s").arg(group.pauseMs / 1000.0, 0, 'f', 1);
        text += u']';
    }
    return text;
}

void printProgress(const QueryRunner& runner, const QElapsedTimer& clock) {
    const RunnerStats stats = runner.stats();
    // Elapsed time is clamped to at least 1 ms, so the rate never divides by zero right after the
    // start.
    const double seconds = std::max<qint64>(clock.elapsed(), 1) / 1000.0;
    const double rate = static_cast<double>(runner.processed()) / seconds;
    // Names left is never negative, even if processed passes the count pending at start.
    const qint64 left = std::max<qint64>(runner.pendingAtStart() - runner.processed(), 0);
    // Remaining seconds are names left divided by the rate: 300 left at 2.5 names/s gives 120 s,
    // shown as "0:02:00"; with no rate yet the placeholder is shown.
    const QString eta =
        rate > 0 ? formatDuration(static_cast<qint64>(left / rate)) : QStringLiteral("--:--:--");
    // The leading '\r' redraws the same terminal line, and the three trailing spaces blank out
    // what a longer previous line left behind.
    const QByteArray line = (QStringLiteral("\r%1/%2  %3 names/s  in flight %4  groups %5  "
                                            "left %6")
                                 .arg(runner.processed())
                                 .arg(runner.pendingAtStart())
                                 .arg(rate, 0, 'f', 0)
                                 .arg(stats.inFlight)
                                 .arg(stats.groups)
                                 .arg(eta) +
                             pacingText(stats.pacing, runner.concurrency()) + QStringLiteral("   "))
                                .toUtf8();
    // Written straight to stderr, so stdout keeps only the JSON statistics line; the flush is
    // needed because the line has no newline.
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QCoro::Task<int> runQueries(WorkspaceDatabase& workspace, QueryListStore& store, QStringList args) {
    Options options(std::move(args));
    // Defaults: 5 concurrent lookups, 1 retry, no delay; any mode other than whois or deleteTime
    // is a usage error.
    const int concurrency = options.number(QStringLiteral("--concurrency"), 5);
    const int retries = options.number(QStringLiteral("--retries"), 1);
    const int delay = options.number(QStringLiteral("--delay"), 0);
    const QString modeText =
        options.value(QStringLiteral("--mode")).value_or(QStringLiteral("whois"));
    if (modeText != u"whois" && modeText != u"deleteTime")
        throw UsageError();
    const QueryScope scope = options.flag(QStringLiteral("--only-selected"))
                                 ? QueryScope::OnlySelected
                                 : QueryScope::All;
    // The --whois and --rdap overrides are installed before the runner is built and started.
    cli::installServerOverrides(options);
    if (!options.rest().isEmpty())
        throw UsageError();

    // The services read settings through the workspace by reference, so the runner must not
    // outlive the workspace passed in.
    QueryRunner runner(store, standardQueryServices([&workspace](QString key) {
                           return workspace.getSetting(std::move(key));
                       }));
    runner.configure(concurrency, delay,
                     modeText == u"deleteTime" ? QueryMode::DeleteTime : QueryMode::Whois, retries);

    // The watch is made before the run starts, so a Ctrl-C at any point of the loop below is seen
    // by requested().
    const cli::InterruptWatch interrupt;
    // Progress is drawn only when stderr is a terminal, so redirected logs get no '\r' lines.
    const bool showProgress = KELVARN_ISATTY(KELVARN_FILENO(stderr)) != 0;
    QElapsedTimer clock;
    clock.start();
    co_await runner.start(scope);

    // Ctrl-C stops the run as the screen's stop does: lookups in flight finish and are written,
    // then the rows still marked running are queued again, so the next run resumes the list.
    bool stopped = false;
    // Starting at -1000 puts the first progress line on the first loop pass, since elapsed minus
    // -1000 is at least 500.
    qint64 lastShown = -1000;
    // Polls every 20 ms until the runner has both stopped running and settled, so lookups still in
    // flight after stop() are waited for.
    while (runner.isRunning() || !runner.isSettled()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        // stop() is called once, however long the key stays requested.
        if (interrupt.requested() && !stopped) {
            runner.stop();
            stopped = true;
        }
        // Redraws at most about twice a second.
        if (showProgress && clock.elapsed() - lastShown >= 500) {
            printProgress(runner, clock);
            lastShown = clock.elapsed();
        }
    }
    // A last line with the final counts, then a newline so later output starts on a fresh line.
    if (showProgress) {
        printProgress(runner, clock);
        std::fputc('\n', stderr);
    }
    // The rows of a write that failed stay 'running'; the next run queues them again.
    if (!runner.failure().isEmpty()) {
        cli::printErr(QStringLiteral("query failed: ") + runner.failure());
        co_return 1;
    }
    // The reset runs only on the stopped path and only when no write failed, since a failure
    // returns above.
    if (stopped)
        co_await store.stopReset();
    cli::printOut(statisticsLine(co_await store.statistics()));
    // An interrupted run ends with 130, the shell's status for an end by SIGINT, after printing
    // its statistics.
    co_return stopped ? 130 : 0;
}

QCoro::Task<int> listRows(QueryListStore& store, QStringList args) {
    Options options(std::move(args));
    // --status is optional; --sort defaults to empty and --offset to 0, and a negative offset is a
    // usage error.
    const std::optional<int> status = options.optionalNumber(QStringLiteral("--status"));
    const int offset = options.number(QStringLiteral("--offset"), 0);
    const QString sort = options.value(QStringLiteral("--sort")).value_or(QString());
    const bool descending = options.flag(QStringLiteral("--desc"));
    if (!options.rest().isEmpty() || offset < 0)
        throw UsageError();
    // One page from the offset, in the order the store gives; an InvalidSortColumn raised here is
    // caught in queryCommand's body and ends with status 2.
    for (const QueryRow& row : co_await store.page(offset, sort, descending, status))
        cli::printOut(compactJson(rowObject(row)));
    co_return 0;
}

// The optional columns of the query screen, by the keys of its visible columns. The deletion
// time is one of them but never exported.
QStringList columnKeys(const std::optional<QString>& text) {
    static const QStringList known = {QStringLiteral("createdDate"), QStringLiteral("expiryDate"),
                                      QStringLiteral("registrar"),   QStringLiteral("registrant"),
                                      QStringLiteral("email"),       QStringLiteral("domainStatus"),
                                      QStringLiteral("nameServers"), QStringLiteral("deleteTime")};
    // With no --columns the list is empty; SkipEmptyParts makes "registrar,,email," two keys, kept
    // in the given order with duplicates left in.
    const QStringList keys = text ? text->split(u',', Qt::SkipEmptyParts) : QStringList();
    for (const QString& key : keys) {
        // The first unknown key throws, and the message lists every known key.
        if (!known.contains(key))
            throw ArgumentError(QStringLiteral("unknown column: ") + key + QStringLiteral(" (") +
                                known.join(u',') + u')');
    }
    return keys;
}

// The rows in id order, optionally only those of a status and/or selection state.
QCoro::Task<int> exportRows(WorkspaceDatabase& workspace, QStringList args) {
    Options options(std::move(args));
    const ExportFormat format = cli::formatOption(options);
    const std::optional<int> status = options.optionalNumber(QStringLiteral("--status"));
    // -1, the default, means no selection filter; 0 and 1 become false and true.
    const int selection = options.choice(QStringLiteral("--selected"), -1, {0, 1});
    const std::optional<bool> selected =
        selection < 0 ? std::nullopt : std::optional<bool>(selection == 1);
    QStringList columns = columnKeys(options.value(QStringLiteral("--columns")));
    const QStringList paths = options.rest();
    if (paths.size() != 1)
        throw UsageError();
    // The export reads the workspace database directly, not through the query list store.
    QCoro::Task<QString> exporting = exportQueryRows(workspace.database(), paths.first(), format,
                                                     status, selected, std::move(columns));
    const QString written = co_await std::move(exporting);
    // Prints the path that exportQueryRows returns rather than the argument.
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("path"), written}}));
    co_return 0;
}

QCoro::Task<int> runCommand(WorkspaceDatabase& workspace, QueryListStore& store,
                            const QString& command, QStringList args) {
    // Each task is made in a statement of its own: GCC 12 destroys the by-value arguments of a
    // coroutine twice when they are temporaries of the co_await expression itself.
    if (command == u"add") {
        QCoro::Task<int> adding = addNames(store, std::move(args));
        co_return co_await std::move(adding);
    }
    if (command == u"run") {
        QCoro::Task<int> running = runQueries(workspace, store, std::move(args));
        co_return co_await std::move(running);
    }
    if (command == u"list") {
        QCoro::Task<int> listing = listRows(store, std::move(args));
        co_return co_await std::move(listing);
    }
    if (command == u"export") {
        QCoro::Task<int> exporting = exportRows(workspace, std::move(args));
        co_return co_await std::move(exporting);
    }
    // stats takes no further arguments; with any, or with an unknown command, control falls to the
    // usage error.
    if (command == u"stats" && args.isEmpty()) {
        cli::printOut(statisticsLine(co_await store.statistics()));
        co_return 0;
    }
    throw UsageError();
}

QCoro::Task<int> queryCommand(QStringList args) {
    // The command follows the two workspace options.
    if (args.size() <= 4) {
        cli::printErr(kUsage);
        co_return 2;
    }
    auto body = [](WorkspaceDatabase& workspace, QStringList rest) -> QCoro::Task<int> {
        // The command word is taken off before the rest goes to the subcommand's option parser.
        const QString command = rest.takeFirst();
        // One store over the workspace database serves the whole command and lives until the body
        // returns.
        QueryListStore store(workspace.database());
        try {
            QCoro::Task<int> running = runCommand(workspace, store, command, std::move(rest));
            co_return co_await std::move(running);
        } catch (const InvalidSortColumn& error) {
            cli::printErr(QString::fromUtf8(error.what()));
            co_return 2;
        }
    };
    QCoro::Task<int> running =
        cli::runInWorkspace(std::move(args), QStringLiteral("query"), kUsage, std::move(body));
    co_return co_await std::move(running);
}

// Registers the command under "query" when the program starts, with queryCommand as its entry.
const cli::CommandRegistration
    queryRegistration("query",
                      "query --uid U --workspace ID add|run|list|stats|export ...  the query list "
                      "of a "
                      "workspace (run without a command for details)",
                      queryCommand);

} // namespace
