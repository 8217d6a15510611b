// The watch-list commands of kelvarn-cli: follow names, copy query rows, list and count the
// followed rows, look them up again and export them, over the same workspace database as the
// watch-list screen. Rows are printed as JSON, one object per line.
#include "CliCommand.h"
#include "SensitiveWords.h"
#include "WorkspaceOptions.h"

#include "files/WatchExport.h"
#include "lookup/DomainName.h"
#include "lookup/LookupDomain.h"
#include "query/QueryListStore.h"
#include "query/QueryWatchCopy.h"
#include "storage/ArgumentError.h"
#include "storage/JsonText.h"
#include "storage/WorkspaceDatabase.h"
#include "watchlist/WatchListStore.h"

#include <QJsonObject>

using namespace kelvarn;
using cli::Options;
using cli::UsageError;

namespace {

// Shown by runInWorkspace for this command.
const QString kUsage = QStringLiteral(
    "usage: kelvarn-cli watch --uid U --workspace ID COMMAND [OPTIONS]\n"
    "  add NAME...\n"
    "  from-query [--selected]\n"
    "  list [--keywords TEXT] [--mode 1|2|3] [--date-field 1|2] [--start D] [--end D] [--min N] "
    "[--max N] [--suffix S]... [--expiry 0|1|2] [--sort COLUMN] [--desc]\n"
    "  counts\n"
    "  requery [--all] [--whois SUFFIX=SERVER]... [--rdap SUFFIX=URL]...\n"
    "  export --format txt|csv FILE");

// statusText comes from regStatusStr, and the date keys are regDate and expDate, unlike the query
// list's createdDate and expiryDate.
QJsonObject rowObject(const WatchRow& row) {
    const WatchFields& fields = row.fields;
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("domain"), row.domain},
            {QStringLiteral("suffix"), row.suffix},
            {QStringLiteral("statusText"), fields.regStatusStr},
            {QStringLiteral("regDate"), fields.regDate},
            {QStringLiteral("expDate"), fields.expDate},
            {QStringLiteral("registrar"), fields.registrar},
            {QStringLiteral("registrant"), fields.registrant},
            {QStringLiteral("email"), fields.email},
            {QStringLiteral("nameServers"), fields.nameServers},
            {QStringLiteral("domainStatus"), fields.domainStatus}};
}

void printAdded(qint64 count) {
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("added"), count}}));
}

// Names as the screen's add dialog takes them: normalised, with a dot, free of sensitive words
// before the first dot; followed with empty fields until they are looked up.
QCoro::Task<int> addNames(WatchListStore& store, QStringList args) {
    // Every argument is a name; none at all is a usage error.
    const QStringList names = Options(std::move(args)).rest();
    if (names.isEmpty())
        throw UsageError();
    // The check is loaded once, before any name is looked at.
    const cli::SensitiveCheck isSensitive = co_await cli::loadSensitiveCheck();
    QList<WatchInsertRow> rows;
    bool filtered = false;
    for (const QString& typed : names) {
        const QString name = normalizeDomainInput(typed);
        // A name without a dot aborts the whole command, so names before it are not added either.
        if (!name.contains(u'.'))
            throw ArgumentError(QStringLiteral("not a domain name: ") + typed);
        // Only the part before the first dot is tested: "word.com" checks "word".
        if (isSensitive(QStringView(name).left(name.indexOf(u'.')))) {
            filtered = true;
            continue;
        }
        // The fields start empty and are filled by a later requery.
        rows.append({name, suffixOf(name), {}});
    }
    // One message for any number of filtered names, on stderr.
    if (filtered)
        cli::printErr(QStringLiteral("字段包含敏感词，系统已自动过滤"));
    // The printed count is the number of rows handed to addRows, taken before they are moved.
    const qint64 added = rows.size();
    QCoro::Task<void> adding = store.addRows(std::move(rows));
    co_await std::move(adding);
    printAdded(added);
    co_return 0;
}

QCoro::Task<int> copyFromQuery(WorkspaceDatabase& workspace, WatchListStore& store,
                               QStringList args) {
    Options options(std::move(args));
    // --selected limits the copy to selected query rows; the printed number is what
    // copyToWatchList returns.
    const QueryScope scope =
        options.flag(QStringLiteral("--selected")) ? QueryScope::OnlySelected : QueryScope::All;
    if (!options.rest().isEmpty())
        throw UsageError();
    const QueryListStore queryList(workspace.database());
    printAdded(co_await copyToWatchList(queryList, store, scope));
    co_return 0;
}

// Defaults: keyword mode 1, date field 1, expiry 0, lengths 0, ascending unless --desc; choice()
// keeps each cast to a listed value, and --suffix may repeat.
WatchFilter readFilter(Options& options) {
    WatchFilter filter;
    filter.keywords = options.value(QStringLiteral("--keywords")).value_or(QString());
    filter.keywordMode =
        static_cast<KeywordMode>(options.choice(QStringLiteral("--mode"), 1, {1, 2, 3}));
    filter.dateField =
        static_cast<WatchDateField>(options.choice(QStringLiteral("--date-field"), 1, {1, 2}));
    filter.startDate = options.value(QStringLiteral("--start")).value_or(QString());
    filter.endDate = options.value(QStringLiteral("--end")).value_or(QString());
    filter.minLength = options.number(QStringLiteral("--min"), 0);
    filter.maxLength = options.number(QStringLiteral("--max"), 0);
    filter.suffixes = options.values(QStringLiteral("--suffix"));
    filter.expiryFilter =
        static_cast<ExpiryFilter>(options.choice(QStringLiteral("--expiry"), 0, {0, 1, 2}));
    filter.sortColumn = options.value(QStringLiteral("--sort")).value_or(QString());
    filter.sortAscending = !options.flag(QStringLiteral("--desc"));
    return filter;
}

QCoro::Task<int> listRows(WatchListStore& store, QStringList args) {
    Options options(std::move(args));
    // The filter options are read before rest() is checked, so only unknown leftovers count as a
    // usage error.
    WatchFilter filter = readFilter(options);
    if (!options.rest().isEmpty())
        throw UsageError();
    QCoro::Task<QList<WatchRow>> querying = store.query(std::move(filter));
    for (const WatchRow& row : co_await std::move(querying))
        cli::printOut(compactJson(rowObject(row)));
    co_return 0;
}

// The summary cards' counters, then the home shell's reminder, in that order.
QCoro::Task<int> printCounts(WatchListStore& store) {
    const WatchCounts counts = co_await store.counts();
    const ReminderCounts reminder = co_await store.reminderCounts();
    // The JSON is built by hand, with the five keys in a fixed order and the numbers put in by
    // arg().
    cli::printOut(QStringLiteral("{\"total\":%1,\"expireCount\":%2,\"expirePreCount\":%3,"
                                 "\"expired\":%4,\"expiring\":%5}")
                      .arg(counts.total)
                      .arg(counts.expireCount)
                      .arg(counts.expirePreCount)
                      .arg(reminder.expired)
                      .arg(reminder.expiring));
    co_return 0;
}

// Looks the rows up one after another, in list order, as the screen's re-query does: the rows
// never looked up (no status text yet), or with --all every row.
QCoro::Task<int> requery(WatchListStore& store, QStringList args) {
    Options options(std::move(args));
    const bool all = options.flag(QStringLiteral("--all"));
    cli::installServerOverrides(options);
    if (!options.rest().isEmpty())
        throw UsageError();
    // An empty filter reads every row, all before the first lookup.
    QCoro::Task<QList<WatchRow>> reading = store.query({});
    const QList<WatchRow> rows = co_await std::move(reading);
    qint64 requeried = 0;
    for (const WatchRow& row : rows) {
        // Without --all, rows that already have status text are skipped.
        if (!all && !row.fields.regStatusStr.isEmpty())
            continue;
        // One lookup at a time, each row written before the next starts, so an interrupted run
        // keeps the rows already updated.
        QCoro::Task<LookupResult> lookup = lookupDomain(row.domain);
        const LookupResult result = co_await std::move(lookup);
        // Progress goes to stderr so stdout carries only the final count.
        cli::printErr(row.domain + u' ' + result.statusText);
        QCoro::Task<void> updating = store.updateById(row.id, WatchFields::fromLookup(result));
        co_await std::move(updating);
        ++requeried;
    }
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("requeried"), requeried}}));
    co_return 0;
}

// Every followed row in list order.
QCoro::Task<int> exportRows(WatchListStore& store, QStringList args) {
    Options options(std::move(args));
    const ExportFormat format = cli::formatOption(options);
    const QStringList paths = options.rest();
    if (paths.size() != 1)
        throw UsageError();
    // An empty filter gives every row; the list is moved into the export.
    QCoro::Task<QList<WatchRow>> reading = store.query({});
    QList<WatchRow> rows = co_await std::move(reading);
    QCoro::Task<QString> exporting = exportWatchRows(std::move(rows), paths.first(), format);
    const QString written = co_await std::move(exporting);
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("path"), written}}));
    co_return 0;
}

QCoro::Task<int> watchBody(WorkspaceDatabase& workspace, QStringList args) {
    // No command word is a usage error.
    if (args.isEmpty())
        throw UsageError();
    const QString command = args.takeFirst();
    WatchListStore store(workspace.database());
    // Each task is made in a statement of its own (GCC 12, see the README).
    if (command == u"add") {
        QCoro::Task<int> adding = addNames(store, std::move(args));
        co_return co_await std::move(adding);
    }
    if (command == u"from-query") {
        QCoro::Task<int> copying = copyFromQuery(workspace, store, std::move(args));
        co_return co_await std::move(copying);
    }
    if (command == u"list") {
        QCoro::Task<int> listing = listRows(store, std::move(args));
        co_return co_await std::move(listing);
    }
    // counts takes no further arguments; with any, control falls to the usage error.
    if (command == u"counts" && args.isEmpty())
        co_return co_await printCounts(store);
    if (command == u"requery") {
        QCoro::Task<int> requerying = requery(store, std::move(args));
        co_return co_await std::move(requerying);
    }
    if (command == u"export") {
        QCoro::Task<int> exporting = exportRows(store, std::move(args));
        co_return co_await std::move(exporting);
    }
    throw UsageError();
}

// Returns runInWorkspace's task directly, so the function is not a coroutine itself.
QCoro::Task<int> watchCommand(QStringList args) {
    return cli::runInWorkspace(std::move(args), QStringLiteral("watch"), kUsage, watchBody);
}

const cli::CommandRegistration
    registration("watch",
                 "watch --uid U --workspace ID add|from-query|list|counts|requery|export ...  the "
                 "watch list of a workspace (run without a command for details)",
                 watchCommand);

} // namespace
