/*
 * Entry point of the command-line tool. It strips an optional leading --data-dir DIR, finds the
 * command named by the next argument among the registered commands, and runs its handler to
 * completion with QCoro::waitFor. An empty command line or an unknown command exits with 2, a
 * failure that escapes the handler exits with 1, and otherwise the handler's own code is returned.
 */
#include "CliCommand.h"
#include "storage/AppDataDir.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>

using namespace kelvarn;

namespace {

// Copies the registered commands and sorts them by name so the listing is alphabetical; it returns
// 2 so callers can return it directly as the exit code.
int printUsage() {
    cli::printErr(QStringLiteral("usage: kelvarn-cli [--data-dir DIR] COMMAND [ARGS...]"));
    auto commands = cli::registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& command : commands)
        cli::printErr(QStringLiteral("  ") + command.usage);
    return 2;
}

// QCoro::waitFor never returns when the awaited task throws, so every failure a command lets
// escape ends here as a message and a non-zero exit code.
QCoro::Task<int> runGuarded(const cli::CommandHandler& handler, QStringList args) {
    try {
        auto task = handler(std::move(args));
        co_return co_await std::move(task);
    } catch (const std::exception& error) {
        cli::printErr(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        cli::printErr(QStringLiteral("error: unexpected failure"));
    }
    co_return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvarn"));
    QStringList args = QCoreApplication::arguments().mid(1);

    // --data-dir is recognised only as the very first argument; anywhere else it reaches the
    // command unchanged.
    if (args.size() >= 2 && args.first() == QStringLiteral("--data-dir")) {
        setAppDataDirOverride(args.at(1));
        args = args.mid(2);
    }
    if (args.isEmpty())
        return printUsage();

    // The command name is taken off, so the handler receives only the arguments that follow it.
    const QString name = args.takeFirst();
    const auto& commands = cli::registeredCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const cli::Command& c) { return c.name == name; });
    if (found == commands.end()) {
        cli::printErr(QStringLiteral("unknown command: ") + name);
        return printUsage();
    }
    auto run = runGuarded(found->handler, args);
    const int code = QCoro::waitFor(std::move(run));
    // Flushed once, after the command has finished and before the process exits.
    cli::flushOut();
    return code;
}
