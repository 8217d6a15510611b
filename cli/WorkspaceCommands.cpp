// Workspace commands of kelvarn-cli: list, create, rename, delete, claim, open and skip-picker
// over a user's workspace registry. Their output formats are read by scripts and checks.
#include "CliCommand.h"

#include "storage/ArgumentError.h"
#include "storage/Database.h"
#include "storage/JsonText.h"
#include "storage/StateError.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <optional>

using namespace kelvarn;

namespace {

// Printed both for an empty argument list and as the registered help text.
constexpr const char* usage = "workspace list|create|rename|delete|claim|open|skip-picker --uid U "
                              "[--id ID] [--name N] [--hold SECONDS] [on|off]";

// action is the first argument, named holds options without their "--", and positional holds every
// other argument.
struct Options {
    QString action;
    QHash<QString, QString> named; // --uid, --id, --name, --hold
    QStringList positional;
};

std::optional<Options> parse(const QStringList& args) {
    if (args.isEmpty())
        return std::nullopt;
    Options options{args.first(), {}, {}};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Each "--" argument takes the next one as its value; a trailing option with no value
        // makes the parse fail.
        if (arg.startsWith(u"--")) {
            if (i + 1 >= args.size())
                return std::nullopt;
            // "--uid x" is stored as uid = x; a repeated option keeps its last value, and unknown
            // names are kept and ignored later.
            options.named.insert(arg.mid(2), args.at(++i));
        } else {
            options.positional << arg;
        }
    }
    return options;
}

QJsonObject toJson(const Workspace& workspace) {
    return {{QStringLiteral("id"), workspace.id},
            {QStringLiteral("name"), workspace.name},
            {QStringLiteral("created_at"), workspace.createdAt},
            {QStringLiteral("last_opened_at"), workspace.lastOpenedAt}};
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QCoro::Task<int> claim(QString uid, QString id, QString hold) {
    bool holdValid = true;
    // An empty --hold means 0; text that is not a number, or a negative number, is an argument
    // error.
    const double seconds = hold.isEmpty() ? 0 : hold.toDouble(&holdValid);
    if (!holdValid || seconds < 0)
        throw ArgumentError(QStringLiteral("--hold needs a number of seconds"));
    const bool claimed = co_await claimWorkspace(uid, id);
    cli::printOut(boolText(claimed));
    // Flushed at once, so a script reads true or false while the claim is still held.
    cli::flushOut();
    if (claimed && seconds > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        // Seconds become milliseconds: 1.5 gives 1500 ms.
        timer.start(static_cast<int>(seconds * 1000));
        co_await timer;
    }
    // Called whether or not the claim succeeded.
    releaseCurrentWorkspaceLock();
    co_return 0;
}

QCoro::Task<int> openWorkspace(QString uid, QString id) {
    WorkspaceDatabase workspace(uid, id);
    co_await workspace.open();
    // The version is read and the workspace closed before the number is printed.
    const int version =
        co_await workspace.database()->run([](SqlConnection& c) { return c.userVersion(); });
    co_await workspace.close();
    cli::printOut(QString::number(version));
    co_return 0;
}

QCoro::Task<int> dispatch(Options options) {
    const QString uid = options.named.value(QStringLiteral("uid"));
    const QString id = options.named.value(QStringLiteral("id"));
    const QString& action = options.action;
    const QString name = options.named.value(QStringLiteral("name"));
    const QString hold = options.named.value(QStringLiteral("hold"));
    static const QStringList actions = {QStringLiteral("list"),       QStringLiteral("create"),
                                        QStringLiteral("rename"),     QStringLiteral("delete"),
                                        QStringLiteral("claim"),      QStringLiteral("open"),
                                        QStringLiteral("skip-picker")};
    if (!actions.contains(action))
        throw ArgumentError(QStringLiteral("unknown workspace action: ") + action);
    if (uid.isEmpty())
        throw ArgumentError(QStringLiteral("--uid is required"));
    // --id is needed by every action except list, create and skip-picker.
    if (id.isEmpty() && action != u"list" && action != u"create" && action != u"skip-picker")
        throw ArgumentError(QStringLiteral("--id is required"));

    if (action == u"list") {
        QJsonArray list;
        for (const Workspace& workspace : co_await listWorkspaces(uid))
            list.append(toJson(workspace));
        cli::printOut(compactJson(list));
    } else if (action == u"create") {
        const Workspace workspace = co_await createWorkspace(uid, name);
        cli::printOut(compactJson(toJson(workspace)));
    } else if (action == u"rename") {
        // --name must be given but may be empty, since only its presence is checked; create passes
        // an empty name when none is given.
        if (!options.named.contains(QStringLiteral("name")))
            throw ArgumentError(QStringLiteral("--name is required"));
        co_await retitleWorkspace(uid, id, name);
    } else if (action == u"delete") {
        cli::printOut(boolText(co_await deleteWorkspace(uid, id)));
    } else if (action == u"claim") {
        // claim and open end with their own status; every other action ends with 0.
        co_return co_await claim(uid, id, hold);
    } else if (action == u"open") {
        co_return co_await openWorkspace(uid, id);
    } else if (action == u"skip-picker") {
        const QString value = options.positional.value(0);
        // No value prints the setting; "on" or "off" sets it without printing.
        if (value.isEmpty())
            cli::printOut(boolText(co_await getSkipWorkspacePicker(uid)));
        else if (value == u"on" || value == u"off")
            co_await setSkipWorkspacePicker(uid, value == u"on");
        else
            throw ArgumentError(QStringLiteral("skip-picker takes on or off"));
    }
    co_return 0;
}

QCoro::Task<int> workspaceCommand(QStringList args) {
    const auto options = parse(args);
    // A parse failure and an ArgumentError give 2; state and database errors give 1, and any other
    // exception leaves the command.
    if (!options) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli ") + QString::fromUtf8(usage));
        co_return 2;
    }
    try {
        co_return co_await dispatch(*options);
    } catch (const ArgumentError& error) {
        cli::printErr(QStringLiteral("error: ") + error.message());
        co_return 2;
    } catch (const StateError& error) {
        cli::printErr(QStringLiteral("error: ") + error.message());
    } catch (const DatabaseError& error) {
        cli::printErr(QStringLiteral("database error: ") + error.message());
    }
    co_return 1;
}

const cli::CommandRegistration registration("workspace", usage, workspaceCommand);

} // namespace
