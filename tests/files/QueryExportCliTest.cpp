// `kelvarn-cli query export` as a script sees it: the rows each condition picks, the columns
// asked for, the file name's extension, and the errors it refuses with.

#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/CliRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;
using namespace kelvarn::testcli;

namespace {

// Each test gets its own temporary workspace. Three names are added through the command line, then
// the rows are edited through the database, which is closed before any export runs.
class QueryExportCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The names go in on standard input, one per line, and the command prints how many it
        // added.
        ASSERT_EQ(
            runCli(workspaceArgs(dir.path(), QStringLiteral("query"), {QStringLiteral("add")}),
                   "a.com\nb.com\nc.cn\n")
                .out,
            "3\n");
        // As a run leaves them: a.com registered (with a quote in its registrar), c.cn free,
        // b.com not looked up and not selected.
        const auto database = awaitTask(Database::open(workspaceDatabasePath(dir.path())));
        awaitTask(database->run([](SqlConnection& c) {
            c.exec(QStringLiteral(
                "UPDATE query_results SET reg_status=0, status_text='已注册', "
                "created_date='2020-05-01', registrar='R \"1\"', delete_time='x' WHERE "
                "domain='a.com';"
                "UPDATE query_results SET reg_status=1, status_text='未注册' WHERE domain='c.cn';"
                "UPDATE query_results SET selected=0 WHERE domain='b.com';"));
        }));
        awaitTask(database->close());
    }

    // The options follow "query export"; each case ends them with the output path.
    CliResult exportRows(const QStringList& options) {
        return runCli(workspaceArgs(dir.path(), QStringLiteral("query"),
                                    QStringList{QStringLiteral("export")} + options));
    }

    QTemporaryDir dir;
};

TEST_F(QueryExportCliTest, WritesTheRowsAndColumnsAskedFor) {
    const struct {
        QStringList options;
        QString name;    // as given
        QString written; // as printed and written
        QByteArray bytes;
    } cases[] = {
        {{u"--format"_qs, u"txt"_qs}, u"all.TXT"_qs, u"all.TXT"_qs, "a.com\nb.com\nc.cn"},
        {{u"--format"_qs, u"txt"_qs, u"--status"_qs, u"1"_qs}, u"free"_qs, u"free.txt"_qs, "c.cn"},
        {{u"--format"_qs, u"txt"_qs, u"--selected"_qs, u"0"_qs}, u"off"_qs, u"off.txt"_qs, "b.com"},
        {{u"--format"_qs, u"txt"_qs, u"--selected"_qs, u"1"_qs, u"--status"_qs, u"1"_qs},
         u"both"_qs,
         u"both.txt"_qs,
         "c.cn"},
        {{u"--format"_qs, u"csv"_qs, u"--status"_qs, u"0"_qs},
         u"plain"_qs,
         u"plain.csv"_qs,
         "\xEF\xBB\xBF域名,后缀,注册状态\n\"a.com\",\"com\",\"已注册\"\n"},
        {{u"--format"_qs, u"csv"_qs, u"--selected"_qs, u"1"_qs, u"--columns"_qs,
          u"registrar,deleteTime,createdDate"_qs},
         u"sub/wide.csv"_qs,
         u"sub/wide.csv"_qs,
         "\xEF\xBB\xBF域名,后缀,注册状态,注册日期,注册商\n"
         "\"a.com\",\"com\",\"已注册\",\"2020-05-01\",\"R \"\"1\"\"\"\n"
         "\"c.cn\",\"cn\",\"未注册\",\"\",\"\"\n"},
    };
    for (const auto& c : cases) {
        const QString written = dir.filePath(c.written);
        // The output path is absolute, inside the test's folder, so the command writes nowhere
        // else.
        const CliResult result = exportRows(c.options + QStringList{dir.filePath(c.name)});
        const std::string what = c.options.join(u' ').toStdString();
        EXPECT_EQ(result.exitCode, 0) << what << ": " << result.err.toStdString();
        // On success, standard output is one JSON object holding the written path, followed by a
        // newline.
        EXPECT_EQ(result.out, "{\"path\":\"" + written.toUtf8() + "\"}\n") << what;
        EXPECT_EQ(fileBytes(written).toStdString(), c.bytes.toStdString()) << what;
    }
}

TEST_F(QueryExportCliTest, RefusesWhatItCannotDo) {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const struct {
        QStringList options;
        int exitCode;
        QByteArray message;
    } cases[] = {
        {{u"--format"_qs, u"xlsx"_qs, out}, 1, "query failed: --format takes txt or csv"},
        {{out}, 1, "query failed: --format takes txt or csv"},
        {{u"--format"_qs, u"csv"_qs, u"--columns"_qs, u"registrar,raw"_qs, out},
         1,
         "query failed: unknown column: raw"},
        {{u"--format"_qs, u"txt"_qs, u"--selected"_qs, u"2"_qs, out},
         1,
         "query failed: --selected takes 0, 1"},
        {{u"--format"_qs, u"txt"_qs, dir.filePath(u"blocker/list"_qs)},
         1,
         "query failed: cannot create the folder"},
        {{u"--format"_qs, u"txt"_qs}, 2, "usage: kelvarn-cli query"},
        {{u"--format"_qs, u"txt"_qs, u"--status"_qs, u"free"_qs, out},
         2,
         "usage: kelvarn-cli query"},
    };
    for (const auto& c : cases) {
        const CliResult result = exportRows(c.options);
        const std::string what = c.options.join(u' ').toStdString();
        expectRefused(result, c.exitCode, c.message, what);
    }
    // No refused run may leave the output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
