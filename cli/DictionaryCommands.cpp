// The dictionary commands of kelvarn-cli: list the groups and dictionaries of a workspace, export
// one dictionary, and add one under the dictionary dialog's save rules.
#include "CliCommand.h"
#include "SensitiveWords.h"
#include "WorkspaceOptions.h"

#include "generator/DictionaryExport.h"
#include "generator/DictionarySaveRules.h"
#include "generator/DictionaryStore.h"
#include "storage/ArgumentError.h"
#include "storage/JsonText.h"
#include "storage/WorkspaceDatabase.h"

#include <QJsonObject>

using namespace kelvarn;
using cli::Options;
using cli::UsageError;

namespace {

const QString kUsage =
    QStringLiteral("usage: kelvarn-cli dict --uid U --workspace ID COMMAND [OPTIONS]\n"
                   "  list\n"
                   "  export ID FILE\n"
                   "  add --group ID --name NAME [FILE]");

// Each field of the row is written under its own key.
QJsonObject rowObject(const DictionaryRow& row) {
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("pid"), row.pid},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("contentNum"), row.contentNum},
            {QStringLiteral("sort"), row.sort},
            {QStringLiteral("createTime"), row.createTime},
            {QStringLiteral("updateTime"), row.updateTime},
            {QStringLiteral("isSystem"), row.isSystem}};
}

// Text that is not an integer throws UsageError.
qint64 idArgument(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok)
        throw UsageError();
    return id;
}

// Each group, followed by its dictionaries (without their words), in display order.
QCoro::Task<int> listRows(const DictionaryStore& store) {
    // Each group needs a further query for its dictionaries.
    for (const DictionaryRow& group : co_await store.listDictionaryGroups()) {
        cli::printOut(compactJson(rowObject(group)));
        for (const DictionaryRow& dictionary : co_await store.listGroupDictionaries(group.id))
            cli::printOut(compactJson(rowObject(dictionary)));
    }
    co_return 0;
}

QCoro::Task<int> exportRow(const DictionaryStore& store, QStringList args) {
    // Exactly two positional arguments are needed: the dictionary id and then the output file.
    const QStringList rest = Options(std::move(args)).rest();
    if (rest.size() != 2)
        throw UsageError();
    const qint64 id = idArgument(rest.first());
    // A false result means no dictionary has that id, and it is reported as an ArgumentError.
    if (!co_await exportDictionary(store, id, rest.last()))
        throw ArgumentError(QStringLiteral("no dictionary with id ") + rest.first());
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("path"), rest.last()}}));
    co_return 0;
}

// Saved as the dictionary dialog saves: a refusal prints the rule's message and saves nothing.
QCoro::Task<int> addRow(DictionaryStore& store, QStringList args) {
    Options options(std::move(args));
    const std::optional<QString> groupText = options.value(QStringLiteral("--group"));
    const std::optional<QString> name = options.value(QStringLiteral("--name"));
    const QStringList files = options.rest();
    // Both --group and --name are required, and at most one file may follow them.
    if (!groupText || !name || files.size() > 1)
        throw UsageError();
    const qint64 groupId = idArgument(*groupText);
    const std::optional<DictionaryRow> group = co_await store.getDictionary(groupId);
    // The id must name a group, not a dictionary inside one.
    if (!group || !group->isGroup())
        throw ArgumentError(QStringLiteral("no dictionary group with id ") + *groupText);
    // With no file given, value(0) is empty, so the words are read from standard input.
    const std::optional<QByteArray> input = cli::readInput(files.value(0));
    if (!input)
        co_return 1;

    const cli::SensitiveCheck isSensitive = co_await cli::loadSensitiveCheck();
    // The check receives the group's system flag and the parsed words together with the
    // sensitive-word test.
    const DictionarySaveCheck check = checkDictionarySave(
        *name, group->isSystem, dictionaryWords(QString::fromUtf8(*input)), isSensitive);
    if (!check.canSave()) {
        // A name error is printed in place of the notice when there is one.
        cli::printErr(check.nameError.isEmpty() ? check.notice : check.nameError);
        co_return 1;
    }
    // Filtered words still allow the save, and the notice goes to standard error.
    if (check.wordsFiltered)
        cli::printErr(check.notice);
    // The name and content saved are the ones the check returned, not the raw input.
    QCoro::Task<qint64> adding = store.addDictionaryRow(check.name, groupId, check.content);
    const qint64 id = co_await std::move(adding);
    cli::printOut(compactJson(QJsonObject{{QStringLiteral("id"), id}}));
    co_return 0;
}

QCoro::Task<int> dictBody(WorkspaceDatabase& workspace, QStringList args) {
    if (args.isEmpty())
        throw UsageError();
    const QString command = args.takeFirst();
    DictionaryStore store(workspace.database());
    // Each task is made in a statement of its own (GCC 12, see the README).
    if (command == u"list" && args.isEmpty())
        co_return co_await listRows(store);
    if (command == u"export") {
        QCoro::Task<int> exporting = exportRow(store, std::move(args));
        co_return co_await std::move(exporting);
    }
    if (command == u"add") {
        QCoro::Task<int> adding = addRow(store, std::move(args));
        co_return co_await std::move(adding);
    }
    throw UsageError();
}

QCoro::Task<int> dictCommand(QStringList args) {
    // The workspace option handling is left to runInWorkspace, which receives this command's name
    // and usage text.
    return cli::runInWorkspace(std::move(args), QStringLiteral("dict"), kUsage, dictBody);
}

const cli::CommandRegistration
    registration("dict",
                 "dict --uid U --workspace ID list|export ID FILE|add --group ID --name NAME "
                 "[FILE]  the dictionaries of a workspace",
                 dictCommand);

} // namespace
