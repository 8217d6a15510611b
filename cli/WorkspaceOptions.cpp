/*
 * Reads command-line options for the CLI commands and runs a command body inside a claimed, open
 * workspace. Options consumes its list as it goes: each option read is removed together with its
 * value, so rest() can then refuse any leftover "--" argument, which means every option must be
 * read before rest(). formatOption and installServerOverrides build on Options. runInWorkspace
 * takes the ids from the first four arguments, claims and opens the workspace, and awaits the body
 * through runBody. Afterwards it closes the workspace and releases the lock.
 */
#include "WorkspaceOptions.h"

#include "CliCommand.h"

#include "lookup/LookupTables.h"
#include "storage/ArgumentError.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceDatabase.h"

namespace kelvarn::cli {

// Finds the first occurrence of name and removes it together with the argument after it, so a
// later call sees the next occurrence: for ["--a","1","--a","2"] the first call returns "1" and
// leaves ["--a","2"]. A name in last position has no value and throws UsageError.
std::optional<QString> Options::value(const QString& name) {
    const qsizetype at = args_.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args_.size())
        throw UsageError();
    const QString found = args_.at(at + 1);
    args_.remove(at, 2);
    return found;
}

// Keeps calling value() until the option is gone, collecting the values in command-line order; an
// absent option gives an empty list.
QStringList Options::values(const QString& name) {
    QStringList found;
    while (const auto one = value(name))
        found.append(*one);
    return found;
}

// An absent option gives nullopt, while a present one whose text is not an integer, such as "3x",
// throws UsageError rather than falling back.
std::optional<int> Options::optionalNumber(const QString& name) {
    const auto text = value(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int parsed = text->toInt(&ok);
    if (!ok)
        throw UsageError();
    return parsed;
}

int Options::choice(const QString& name, int fallback, const QList<int>& allowed) {
    const std::optional<int> chosen = optionalNumber(name);
    if (!chosen)
        return fallback;
    // With allowed {1, 2} and "--level 3", the message reads "--level takes 1, 2".
    if (!allowed.contains(*chosen)) {
        QStringList values;
        for (const int value : allowed)
            values.append(QString::number(value));
        throw ArgumentError(name + QStringLiteral(" takes ") + values.join(QStringLiteral(", ")));
    }
    return *chosen;
}

// Meant to run after every option has been read: anything still starting with "--" here was never
// consumed, and it throws UsageError.
QStringList Options::rest() const {
    for (const QString& arg : args_) {
        if (arg.startsWith(u"--"))
            throw UsageError();
    }
    return args_;
}

ExportFormat formatOption(Options& options) {
    // An absent --format becomes an empty string and falls through to the ArgumentError, just as
    // an unknown format does.
    const QString format = options.value(QStringLiteral("--format")).value_or(QString());
    if (format == u"txt")
        return ExportFormat::Txt;
    if (format == u"csv")
        return ExportFormat::Csv;
    throw ArgumentError(QStringLiteral("--format takes txt or csv"));
}

void installServerOverrides(Options& options) {
    const QStringList whois = options.values(QStringLiteral("--whois"));
    const QStringList rdap = options.values(QStringLiteral("--rdap"));
    if (whois.isEmpty() && rdap.isEmpty())
        return;
    // Works on a copy of the current tables and installs it only after every entry was accepted,
    // so a malformed entry throws before any override takes effect.
    LookupTables tables = *LookupTables::current();
    for (const QString& entry : whois)
        if (!tables.overrideWhoisServer(entry))
            throw UsageError();
    for (const QString& entry : rdap)
        if (!tables.overrideRdapBase(entry))
            throw UsageError();
    LookupTables::install(std::move(tables));
}

namespace {

// Only this many leading arguments are searched for the ids; everything from index 4 on goes to
// the body.
constexpr qsizetype kWorkspaceArgs = 4; // --uid U --workspace ID

// Awaits the body's task and hands back its exit code; an exception thrown by the body passes
// through to runInWorkspace's handlers.
QCoro::Task<int> runBody(WorkspaceDatabase& workspace, const WorkspaceBody& body,
                         QStringList args) {
    QCoro::Task<int> running = body(workspace, std::move(args));
    co_return co_await std::move(running);
}

} // namespace

QCoro::Task<int> runInWorkspace(QStringList args, QString name, QString usage, WorkspaceBody body) {
    std::optional<QString> uid;
    std::optional<QString> workspaceId;
    try {
        // Only the first four arguments are examined, so the ids must lead; an option without its
        // value throws UsageError, which is swallowed here and shows up below as an absent id.
        Options lead(args.mid(0, kWorkspaceArgs));
        uid = lead.value(QStringLiteral("--uid"));
        workspaceId = lead.value(QStringLiteral("--workspace"));
    } catch (const UsageError&) {
    }
    if (!uid || !workspaceId) {
        printErr(usage);
        co_return 2;
    }

    // The storage layer receives non-owning views of the two ids, which this frame keeps alive:
    // with GCC 12 its coroutines release the by-value strings they are given once too often,
    // and a view has no shared buffer whose count could go wrong.
    const QString uidView = QString::fromRawData(uid->constData(), uid->size());
    const QString workspaceView =
        QString::fromRawData(workspaceId->constData(), workspaceId->size());
    // Stays 1 unless the body returns a code or a usage error sets 2.
    int code = 1;
    WorkspaceDatabase workspace(uidView, workspaceView);
    try {
        QCoro::Task<bool> claiming = claimWorkspace(uidView, workspaceView);
        // A refused claim returns 1 at once, before the workspace is opened.
        if (!co_await std::move(claiming)) {
            printErr(QStringLiteral("workspace %1 is in use by another process").arg(*workspaceId));
            co_return 1;
        }
        co_await workspace.open();
        QCoro::Task<int> running = runBody(workspace, body, args.mid(kWorkspaceArgs));
        code = co_await std::move(running);
    } catch (const UsageError&) {
        printErr(usage);
        code = 2;
    } catch (const std::exception& error) {
        printErr(name + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
        code = 1;
    }
    // Reached after success and after either caught failure, so the workspace is closed and the
    // lock released in all of those cases; an exception that is not a std::exception skips both.
    co_await workspace.close();
    releaseCurrentWorkspaceLock();
    co_return code;
}

} // namespace kelvarn::cli
