// The query command of kelvarn-cli: the query list of one workspace, headless. The workspace is
// claimed under its lock for as long as the command runs. Output lines are JSON for scripts.
#include "CliCommand.h"

#include "lookup/LookupTables.h"
#include "query/QueryListStore.h"
#include "query/QueryRunner.h"
#include "query/QueryServices.h"
#include "query/QuerySortColumn.h"
#include "storage/JsonText.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceDatabase.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QJsonObject>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

#ifdef _WIN32
#include <io.h>
#define KELVARN_ISATTY _isatty
#define KELVARN_FILENO _fileno
#else
#include <unistd.h>
#define KELVARN_ISATTY isatty
#define KELVARN_FILENO fileno
#endif

using namespace kelvarn;

namespace {

const QString kUsage =
    QStringLiteral("usage: kelvarn-cli query --uid U --workspace ID COMMAND [OPTIONS]\n"
                   "  add [FILE]\n"
                   "  run [--concurrency N] [--retries R] [--delay MS] [--mode whois|deleteTime] "
                   "[--only-selected] [--whois SUFFIX=SERVER]... [--rdap SUFFIX=URL]...\n"
                   "  list [--status CODE] [--offset N] [--sort COLUMN] [--desc]\n"
                   "  stats");

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
    interrupted = true;
}

class UsageError : public std::runtime_error {
public:
    UsageError()
        : std::runtime_error("usage") {}
};

QString statisticsLine(const QueryStatistics& statistics) {
    return compactJson(QJsonObject{{QStringLiteral("total"), statistics.total},
                                   {QStringLiteral("success"), statistics.success},
                                   {QStringLiteral("failed"), statistics.failed}});
}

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

// Option reading: each value option takes the next argument.
class Options {
public:
    explicit Options(QStringList args)
        : args_(std::move(args)) {}

    bool flag(const QString& name) { return args_.removeAll(name) > 0; }
    std::optional<QString> value(const QString& name) {
        const qsizetype at = args_.indexOf(name);
        if (at < 0)
            return std::nullopt;
        if (at + 1 >= args_.size())
            throw UsageError();
        const QString found = args_.at(at + 1);
        args_.remove(at, 2);
        return found;
    }
    QStringList values(const QString& name) {
        QStringList found;
        while (const auto one = value(name))
            found.append(*one);
        return found;
    }
    int number(const QString& name, int fallback) {
        const auto text = value(name);
        if (!text)
            return fallback;
        bool ok = false;
        const int parsed = text->toInt(&ok);
        if (!ok)
            throw UsageError();
        return parsed;
    }
    // The arguments left; refuses any other option.
    QStringList rest() const {
        for (const QString& arg : args_) {
            if (arg.startsWith(u"--"))
                throw UsageError();
        }
        return args_;
    }

private:
    QStringList args_;
};

// Points suffixes at the given servers on top of the workspace's own tables.
void installServerOverrides(const QStringList& whois, const QStringList& rdap) {
    if (whois.isEmpty() && rdap.isEmpty())
        return;
    LookupTables tables = *LookupTables::current();
    for (const QString& entry : whois)
        if (!tables.overrideWhoisServer(entry))
            throw UsageError();
    for (const QString& entry : rdap)
        if (!tables.overrideRdapBase(entry))
            throw UsageError();
    LookupTables::install(std::move(tables));
}

QCoro::Task<int> addNames(QueryListStore& store, QStringList args) {
    const QStringList files = Options(std::move(args)).rest();
    if (files.size() > 1)
        throw UsageError();
    const std::optional<QByteArray> input = cli::readInput(files.value(0));
    if (!input)
        co_return 1;
    QStringList names = QString::fromUtf8(*input).split(u'\n');
    co_await store.addNames(std::move(names));
    cli::printOut(QString::number(co_await store.count()));
    co_return 0;
}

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
        if (group.refusals == 0)
            continue;
        text += QStringLiteral("  [%1 %2/%3, %4 refused")
                    .arg(group.label)
                    .arg(group.bound)
                    .arg(concurrency)
                    .arg(group.refusals);
        if (group.pace > 0)
            text += QStringLiteral(", %1/s").arg(group.pace, 0, 'f', 1);
        if (group.paused())
            text += QStringLiteral(", paused %1s").arg(group.pauseMs / 1000.0, 0, 'f', 1);
        text += u']';
    }
    return text;
}

void printProgress(const QueryRunner& runner, const QElapsedTimer& clock) {
    const RunnerStats stats = runner.stats();
    const double seconds = std::max<qint64>(clock.elapsed(), 1) / 1000.0;
    const double rate = static_cast<double>(runner.processed()) / seconds;
    const qint64 left = std::max<qint64>(runner.pendingAtStart() - runner.processed(), 0);
    const QString eta =
        rate > 0 ? formatDuration(static_cast<qint64>(left / rate)) : QStringLiteral("--:--:--");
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
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QCoro::Task<int> runQueries(WorkspaceDatabase& workspace, QueryListStore& store, QStringList args) {
    Options options(std::move(args));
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
    installServerOverrides(options.values(QStringLiteral("--whois")),
                           options.values(QStringLiteral("--rdap")));
    if (!options.rest().isEmpty())
        throw UsageError();

    QueryRunner runner(store, standardQueryServices([&workspace](QString key) {
                           return workspace.getSetting(std::move(key));
                       }));
    runner.configure(concurrency, delay,
                     modeText == u"deleteTime" ? QueryMode::DeleteTime : QueryMode::Whois, retries);

    interrupted = false;
    const auto previousHandler = std::signal(SIGINT, onInterrupt);
    const bool showProgress = KELVARN_ISATTY(KELVARN_FILENO(stderr)) != 0;
    QElapsedTimer clock;
    clock.start();
    co_await runner.start(scope);

    // Ctrl-C stops the run as the screen's stop does: lookups in flight finish and are written,
    // then the rows still marked running are queued again, so the next run resumes the list.
    bool stopped = false;
    qint64 lastShown = -1000;
    while (runner.isRunning() || !runner.isSettled()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (interrupted && !stopped) {
            runner.stop();
            stopped = true;
        }
        if (showProgress && clock.elapsed() - lastShown >= 500) {
            printProgress(runner, clock);
            lastShown = clock.elapsed();
        }
    }
    std::signal(SIGINT, previousHandler);
    if (showProgress) {
        printProgress(runner, clock);
        std::fputc('\n', stderr);
    }
    // The rows of a write that failed stay 'running'; the next run queues them again.
    if (!runner.failure().isEmpty()) {
        cli::printErr(QStringLiteral("query failed: ") + runner.failure());
        co_return 1;
    }
    if (stopped)
        co_await store.stopReset();
    cli::printOut(statisticsLine(co_await store.statistics()));
    co_return stopped ? 130 : 0;
}

QCoro::Task<int> listRows(QueryListStore& store, QStringList args) {
    Options options(std::move(args));
    std::optional<int> status;
    if (const auto text = options.value(QStringLiteral("--status"))) {
        bool ok = false;
        status = text->toInt(&ok);
        if (!ok)
            throw UsageError();
    }
    const int offset = options.number(QStringLiteral("--offset"), 0);
    const QString sort = options.value(QStringLiteral("--sort")).value_or(QString());
    const bool descending = options.flag(QStringLiteral("--desc"));
    if (!options.rest().isEmpty() || offset < 0)
        throw UsageError();
    for (const QueryRow& row : co_await store.page(offset, sort, descending, status))
        cli::printOut(compactJson(rowObject(row)));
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
    if (command == u"stats" && args.isEmpty()) {
        cli::printOut(statisticsLine(co_await store.statistics()));
        co_return 0;
    }
    throw UsageError();
}

QCoro::Task<int> queryCommand(QStringList args) {
    std::optional<QString> uid;
    std::optional<QString> workspaceId;
    QString command;
    QStringList commandArgs;
    try {
        Options options(args);
        uid = options.value(QStringLiteral("--uid"));
        workspaceId = options.value(QStringLiteral("--workspace"));
        // The command and its own options follow the two workspace options.
        const qsizetype commandAt = 4;
        if (!uid || !workspaceId || args.size() <= commandAt)
            throw UsageError();
        command = args.at(commandAt);
        commandArgs = args.mid(commandAt + 1);
    } catch (const UsageError&) {
        cli::printErr(kUsage);
        co_return 2;
    }

    // The storage layer receives non-owning views of the two ids, which this frame keeps alive:
    // with GCC 12 its coroutines release the by-value strings they are given once too often,
    // and a view has no shared buffer whose count could go wrong.
    const QString uidView = QString::fromRawData(uid->constData(), uid->size());
    const QString workspaceView =
        QString::fromRawData(workspaceId->constData(), workspaceId->size());
    int code = 1;
    WorkspaceDatabase workspace(uidView, workspaceView);
    try {
        QCoro::Task<bool> claiming = claimWorkspace(uidView, workspaceView);
        if (!co_await std::move(claiming)) {
            cli::printErr(
                QStringLiteral("workspace %1 is in use by another process").arg(*workspaceId));
            co_return 1;
        }
        co_await workspace.open();
        QueryListStore store(workspace.database());
        QCoro::Task<int> running = runCommand(workspace, store, command, commandArgs);
        code = co_await std::move(running);
    } catch (const UsageError&) {
        cli::printErr(kUsage);
        code = 2;
    } catch (const InvalidSortColumn& error) {
        cli::printErr(QString::fromUtf8(error.what()));
        code = 2;
    } catch (const std::exception& error) {
        cli::printErr(QStringLiteral("query failed: ") + QString::fromUtf8(error.what()));
        code = 1;
    }
    co_await workspace.close();
    releaseCurrentWorkspaceLock();
    co_return code;
}

const cli::CommandRegistration
    queryRegistration("query",
                      "query --uid U --workspace ID add|run|list|stats ...  the query list of a "
                      "workspace (run without a command for details)",
                      queryCommand);

} // namespace
