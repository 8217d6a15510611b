// `kelvarn-cli dict` as a script sees it: the seeded tree, the TXT export of a dictionary's
// stored content, and an add under the dictionary dialog's save rules.

#include "generator/DictionaryStore.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/CliRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;
using namespace kelvarn::testcli;

namespace {

// Each test starts from its own empty temporary directory, which every command is pointed at
// through workspaceArgs, so nothing carries over between tests.
class DictionaryCliTest : public ::testing::Test {
protected:
    // If the temporary directory could not be made, the test stops before any command runs.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The input bytes are fed to the process's standard input; the add tests use this in place of
    // a word file.
    CliResult dict(const QStringList& args, const QByteArray& input = {}) {
        return runCli(workspaceArgs(dir.path(), QStringLiteral("dict"), args), input);
    }
    // Each output line of `dict list` is parsed as one JSON object, kept in printed order. A
    // nonzero exit is recorded as a failure, but the rows read so far are still returned, so
    // callers check for emptiness themselves.
    QList<QJsonObject> listed() {
        const CliResult result = dict({QStringLiteral("list")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QList<QJsonObject> rows;
        for (const QByteArray& line : result.outLines())
            rows.append(QJsonDocument::fromJson(line).object());
        return rows;
    }
    // Works on the workspace's dictionaries directly while no command has the database open.
    template <typename Work> auto withStore(Work work) {
        // The database is closed before the result is returned, so the next CLI command is not
        // sharing it. The store is destroyed on return, so work should hand back values, not
        // references into it.
        const auto database = awaitTask(Database::open(workspaceDatabasePath(dir.path())));
        DictionaryStore store(database);
        auto result = work(store);
        awaitTask(database->close());
        return result;
    }

    QTemporaryDir dir;
};

// Every dictionary follows its group; the export writes the stored content as it is, line
// breaks of the seed included.
TEST_F(DictionaryCliTest, ListsTheTreeAndExportsStoredContent) {
    const QList<QJsonObject> rows = listed();
    ASSERT_FALSE(rows.isEmpty());
    // -1 marks that no group has been seen yet.
    qint64 group = -1;
    qint64 firstDictionary = 0;
    for (const QJsonObject& row : rows) {
        const qint64 pid = row.value(QStringLiteral("pid")).toInteger();
        // Rows with pid 0 are groups, which hold no words. The walk relies on list printing each
        // group right before its own dictionaries, so every other row's pid must equal the last
        // group seen.
        if (pid == 0) {
            group = row.value(QStringLiteral("id")).toInteger();
            EXPECT_EQ(row.value(QStringLiteral("contentNum")).toInteger(), 0);
        } else {
            EXPECT_EQ(pid, group) << "a dictionary outside its group";
            // Only the first dictionary's id is kept, for the export below; 0 means none found
            // yet.
            if (firstDictionary == 0)
                firstDictionary = row.value(QStringLiteral("id")).toInteger();
        }
        EXPECT_TRUE(row.contains(QStringLiteral("isSystem")) &&
                    row.contains(QStringLiteral("sort")));
    }
    ASSERT_NE(firstDictionary, 0);

    // The file name is non-ASCII and sits in a folder that does not exist yet. The command must
    // create the folder and echo the path, UTF-8 encoded, in its JSON line.
    const QString path = dir.filePath(QStringLiteral("export/字母.txt"));
    const CliResult exported =
        dict({QStringLiteral("export"), QString::number(firstDictionary), path});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, "{\"path\":\"" + path.toUtf8() + "\"}\n");
    // The expected bytes come from the store rather than a literal, so the check holds whatever
    // the seed contains.
    const QString stored = withStore([&](DictionaryStore& store) {
        return awaitTask(store.getDictionary(firstDictionary))->content;
    });
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(fileBytes(path), stored.toUtf8());
}

TEST_F(DictionaryCliTest, AddsUnderTheSaveRules) {
    ASSERT_EQ(dict({QStringLiteral("list")}).exitCode, 0); // the workspace and its seed
    // Added straight through the store with pid 0, this is a group that did not come from the
    // seed, so the add command may fill it.
    const qint64 custom = withStore(
        [](DictionaryStore& store) { return awaitTask(store.addDictionaryRow(u"自定义"_qs, 0)); });
    // The first listed row is a seeded group; the "system group" refusal below expects adds to it
    // to fail.
    const qint64 systemGroup = listed().first().value(QStringLiteral("id")).toInteger();
    const QString words = dir.filePath(QStringLiteral("words.txt"));
    QFile file(words);
    // Commas and both CRLF and LF separate words, spaces are trimmed and the blank line is
    // dropped: "a, b\r\n\nc\n" is saved as "a,b,c" with contentNum 3.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("a, b\r\n\nc\n") > 0);
    file.close();

    // The name carries spaces on both sides; the saved row is expected to hold it trimmed.
    const CliResult added =
        dict({QStringLiteral("add"), QStringLiteral("--group"), QString::number(custom),
              QStringLiteral("--name"), QStringLiteral(" 三个 "), words});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const qint64 id =
        QJsonDocument::fromJson(added.out).object().value(QStringLiteral("id")).toInteger();
    const DictionaryRow row =
        withStore([id](DictionaryStore& store) { return *awaitTask(store.getDictionary(id)); });
    EXPECT_EQ(row.name, u"三个"_qs);
    EXPECT_EQ(row.pid, custom);
    EXPECT_EQ(row.content, u"a,b,c"_qs);
    EXPECT_EQ(row.contentNum, 3);

    const QString group = QString::number(custom);

    // Words whose first label holds a sensitive word are dropped with the notice.
    storeSensitiveWords(dir.path(), {u"badword"_qs, u"worse"_qs, u"worst"_qs});
    // With no word file, the words come from standard input. Only "badword.com" has a listed word
    // in its first label, so it alone is dropped; the notice goes to stderr and the command still
    // succeeds.
    const CliResult filtered = dict({u"add"_qs, u"--group"_qs, group, u"--name"_qs, u"筛过"_qs},
                                    "fine\nbadword.com\nok\n");
    ASSERT_EQ(filtered.exitCode, 0) << filtered.err.toStdString();
    EXPECT_TRUE(filtered.err.contains("字段包含敏感词，系统已自动过滤"));
    const qint64 filteredId =
        QJsonDocument::fromJson(filtered.out).object().value(QStringLiteral("id")).toInteger();
    EXPECT_EQ(withStore([filteredId](DictionaryStore& store) {
                  return awaitTask(store.getDictionary(filteredId))->content;
              }),
              u"fine,ok"_qs);
    // Each refusal pairs its arguments and input with the expected exit code (1 for a rule or
    // lookup failure, 2 for a usage error) and the message expected in the error output. The what
    // text labels the case in the failure report.
    const struct {
        const char* what;
        QStringList args;
        QByteArray input;
        int exitCode;
        QByteArray message;
    } refusals[] = {
        {"sensitive name",
         {u"add"_qs, u"--group"_qs, group, u"--name"_qs, u"badword词"_qs},
         "x\n",
         1,
         "字典名称包含敏感词"},
        {"blank name",
         {u"add"_qs, u"--group"_qs, group, u"--name"_qs, u" "_qs},
         "x\n",
         1,
         "字典名称不能为空"},
        {"system group",
         {u"add"_qs, u"--group"_qs, QString::number(systemGroup), u"--name"_qs, u"n"_qs},
         "x\n",
         1,
         "默认字典分组无法添加字典"},
        {"no words",
         {u"add"_qs, u"--group"_qs, group, u"--name"_qs, u"n"_qs},
         " ,\n",
         1,
         "字典内容不能为空"},
        {"no such group",
         {u"add"_qs, u"--group"_qs, u"9999"_qs, u"--name"_qs, u"n"_qs},
         "x\n",
         1,
         "dict failed: no dictionary group with id 9999"},
        {"a dictionary is no group",
         {u"add"_qs, u"--group"_qs, QString::number(id), u"--name"_qs, u"n"_qs},
         "x\n",
         1,
         "dict failed: no dictionary group with id"},
        {"missing word file",
         {u"add"_qs, u"--group"_qs, group, u"--name"_qs, u"n"_qs, dir.filePath(u"absent"_qs)},
         {},
         1,
         "cannot read "},
        {"export of a group",
         {u"export"_qs, group, dir.filePath(u"g.txt"_qs)},
         {},
         1,
         "dict failed: no dictionary with id"},
        {"export without a file", {u"export"_qs, group}, {}, 2, "usage: kelvarn-cli dict"},
        {"add without a name", {u"add"_qs, u"--group"_qs, group}, {}, 2, "usage: kelvarn-cli dict"},
    };
    // All refusals run against the same workspace, so any one that wrongly saved a dictionary
    // shows up in the count below.
    for (const auto& c : refusals) {
        const CliResult result = dict(c.args, c.input);
        expectRefused(result, c.exitCode, c.message, c.what);
    }
    // Only the two successful adds, "三个" and "筛过", belong in the custom group. The group export
    // must also have left no g.txt behind.
    const qint64 inCustom = withStore([custom](DictionaryStore& store) {
        return awaitTask(store.listGroupDictionaries(custom)).size();
    });
    EXPECT_EQ(inCustom, 2) << "a refused add saved a dictionary";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("g.txt"))));
}

} // namespace
