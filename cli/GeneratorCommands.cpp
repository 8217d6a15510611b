// The generator's commands of kelvarn-cli: generate prefixes from two word lists, add the stored
// prefixes combined with suffixes to the query list, and export them. They work on the same
// workspace database as the generator page.
#include "CliCommand.h"
#include "Interrupt.h"
#include "SensitiveWords.h"
#include "WorkspaceOptions.h"

#include "generator/PrefixGeneration.h"
#include "generator/PrefixStore.h"
#include "query/QueryListStore.h"
#include "storage/JsonText.h"
#include "storage/WorkspaceDatabase.h"

#include <QJsonObject>
#include <QTimer>

#include <optional>

using namespace kelvarn;
using cli::Options;
using cli::UsageError;

namespace {

const QString kGenerateUsage =
    QStringLiteral("usage: kelvarn-cli generate --uid U --workspace ID [--left FILE] "
                   "[--right FILE]");
const QString kPrefixesUsage =
    QStringLiteral("usage: kelvarn-cli prefixes --uid U --workspace ID COMMAND [OPTIONS]\n"
                   "  fill --suffix S [--suffix S]...\n"
                   "  export FILE");

// The text of a word box read from a file; empty without a file, none when it cannot be read.
std::optional<QString> boxText(const std::optional<QString>& path) {
    // A missing path gives an empty box rather than a failure, so either list may be left out.
    if (!path)
        return QString();
    const std::optional<QByteArray> bytes = cli::readInput(*path);
    if (!bytes)
        return std::nullopt;
    // The file's bytes are decoded as UTF-8.
    return QString::fromUtf8(*bytes);
}

void printStatus(const GenerationStatus& status) {
    if (!status.status.isEmpty())
        cli::printErr(status.detail.isEmpty() ? status.status
                                              : status.status + u' ' + status.detail);
}

// Ctrl-C asks the run to stop as the page's stop button does: the batches stored stay.
QCoro::Task<int> generate(WorkspaceDatabase& workspace, QStringList args) {
    Options options(std::move(args));
    const std::optional<QString> leftPath = options.value(QStringLiteral("--left"));
    const std::optional<QString> rightPath = options.value(QStringLiteral("--right"));
    if (!options.rest().isEmpty())
        throw UsageError();
    const std::optional<QString> left = boxText(leftPath);
    // The right list is read only if the left one was. Either failure ends with exit 1, because
    // readInput has already printed why.
    const std::optional<QString> right = left ? boxText(rightPath) : std::nullopt;
    if (!right)
        co_return 1;

    GenerationControl control;
    // The sensitive-word test is loaded before the run starts and is stored in the control the run
    // receives.
    control.isSensitive = co_await cli::loadSensitiveCheck();
    control.onStatus = printStatus;
    // The watch lives for the whole command, so Ctrl-C only raises its flag until generation
    // returns.
    const cli::InterruptWatch interrupt;
    // The timer is declared after control and interrupt, so it is destroyed first and its handler
    // never reaches them once they are gone.
    QTimer poll;
    poll.setInterval(20);
    // Every 20 ms the flag is checked. The stop request is set and "stopping" is printed only
    // once, however often Ctrl-C is pressed.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&control, &interrupt] {
        if (interrupt.requested() && !control.stopRequested) {
            control.stopRequested = true;
            cli::printErr(QStringLiteral("正在停止"));
        }
    });
    poll.start();

    PrefixStore store(workspace.database());
    // The run stores its batches through the PrefixStore on the workspace database, the same
    // database the generator page uses.
    QCoro::Task<GenerationOutcome> generating = generatePrefixes(store, *left, *right, control);
    const GenerationOutcome outcome = co_await std::move(generating);
    // Empty input is reported as an error with exit 1, and no count line is printed.
    if (outcome.emptyInput) {
        cli::printErr(QStringLiteral("请输入左字典或右字典内容"));
        co_return 1;
    }
    // One notice is printed however many words were filtered.
    if (outcome.filtered > 0)
        cli::printErr(QStringLiteral("字段包含敏感词，系统已自动过滤"));
    // The count line is printed for a stopped run as well, with "stopped" telling the two apart.
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("count"), outcome.count},
                                          {QStringLiteral("filtered"), outcome.filtered},
                                          {QStringLiteral("stopped"), outcome.stopped}}));
    co_return 0;
}

QCoro::Task<int> fillQueryList(WorkspaceDatabase& workspace, QStringList args) {
    Options options(std::move(args));
    // --suffix may be repeated, and at least one is required.
    QStringList suffixes = options.values(QStringLiteral("--suffix"));
    if (suffixes.isEmpty() || !options.rest().isEmpty())
        throw UsageError();
    QueryListStore store(workspace.database());
    QCoro::Task<qint64> filling = store.fillQueryList(std::move(suffixes));
    // The number of rows the fill reports is printed as "rows".
    const qint64 rows = co_await std::move(filling);
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("rows"), rows}}));
    co_return 0;
}

QCoro::Task<int> exportPrefixes(WorkspaceDatabase& workspace, QStringList args) {
    const QStringList paths = Options(std::move(args)).rest();
    // Exactly one path is required.
    if (paths.size() != 1)
        throw UsageError();
    PrefixStore store(workspace.database());
    // The count written is the number the store reports for the file.
    const qint64 written = co_await store.writePrefixesFile(paths.first());
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("written"), written}}));
    co_return 0;
}

QCoro::Task<int> prefixesBody(WorkspaceDatabase& workspace, QStringList args) {
    // Without a subcommand the usage error is thrown.
    if (args.isEmpty())
        throw UsageError();
    const QString command = args.takeFirst();
    // Each task is made in a statement of its own (GCC 12, see the README).
    if (command == u"fill") {
        // Each task is created in a statement of its own before it is awaited, as the README asks
        // for GCC 12.
        QCoro::Task<int> filling = fillQueryList(workspace, std::move(args));
        co_return co_await std::move(filling);
    }
    if (command == u"export") {
        QCoro::Task<int> exporting = exportPrefixes(workspace, std::move(args));
        co_return co_await std::move(exporting);
    }
    // Any other subcommand throws UsageError.
    throw UsageError();
}

QCoro::Task<int> generateCommand(QStringList args) {
    // runInWorkspace receives the command's name and usage text together with its body.
    return cli::runInWorkspace(std::move(args), QStringLiteral("generate"), kGenerateUsage,
                               generate);
}

QCoro::Task<int> prefixesCommand(QStringList args) {
    return cli::runInWorkspace(std::move(args), QStringLiteral("prefixes"), kPrefixesUsage,
                               prefixesBody);
}

// Static registration adds the command to the registry before main runs.
const cli::CommandRegistration
    generateRegistration("generate",
                         "generate --uid U --workspace ID [--left FILE] [--right FILE]  prefixes "
                         "of every left word followed by every right word",
                         generateCommand);
const cli::CommandRegistration
    prefixesRegistration("prefixes",
                         "prefixes --uid U --workspace ID fill --suffix S...|export FILE  the "
                         "generated prefixes into the query list or a file",
                         prefixesCommand);

} // namespace
