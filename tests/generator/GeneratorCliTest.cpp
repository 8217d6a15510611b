// `kelvarn-cli generate` and `prefixes` as a script sees them: the JSON lines they print, the
// errors they refuse with, Ctrl-C during a run, and an export that fails.

#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace kelvarn;
using namespace kelvarn::testcli;

namespace {

class GeneratorCliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        return writeTestFile(dir, name, bytes);
    }
    QStringList args(const QString& command, const QStringList& rest = {}) const {
        return workspaceArgs(dir.path(), command, rest);
    }
    // Generates n × n distinct prefixes.
    CliResult generateSquare(int n) {
        QByteArray words;
        for (int i = 0; i < n; ++i)
            words += "w" + QByteArray::number(i) + '\n';
        const QString path = writeFile(QStringLiteral("words.txt"), words);
        return runCli(args(QStringLiteral("generate"),
                           {QStringLiteral("--left"), path, QStringLiteral("--right"), path}));
    }

    QTemporaryDir dir;
};

TEST_F(GeneratorCliTest, GeneratesFillsTheQueryListAndExports) {
    const QString left = writeFile(QStringLiteral("left.txt"), "ai\r\ngo\n\n");
    const QString right = writeFile(QStringLiteral("right.txt"), "cloud\nhub\ncloud\n");
    const CliResult generated =
        runCli(args(QStringLiteral("generate"),
                    {QStringLiteral("--left"), left, QStringLiteral("--right"), right}));
    EXPECT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    EXPECT_EQ(generated.out, "{\"count\":4,\"filtered\":0,\"stopped\":false}\n");
    EXPECT_TRUE(generated.err.contains("生成完成，共 4 条前缀")) << generated.err.toStdString();

    const CliResult filled =
        runCli(args(QStringLiteral("prefixes"),
                    {QStringLiteral("fill"), QStringLiteral("--suffix"), QStringLiteral("com"),
                     QStringLiteral("--suffix"), QStringLiteral(".net")}));
    EXPECT_EQ(filled.out, "{\"rows\":8}\n") << filled.err.toStdString();
    EXPECT_EQ(runCli(args(QStringLiteral("query"), {QStringLiteral("stats")})).out,
              "{\"failed\":0,\"success\":0,\"total\":8}\n");

    const QString path = dir.filePath(QStringLiteral("new/folder/prefixes.txt"));
    const CliResult exported =
        runCli(args(QStringLiteral("prefixes"), {QStringLiteral("export"), path}));
    EXPECT_EQ(exported.out, "{\"written\":4}\n") << exported.err.toStdString();
    EXPECT_EQ(fileBytes(path), "aicloud\naihub\ngocloud\ngohub");

    // Only the right box: its words alone.
    const CliResult rightOnly =
        runCli(args(QStringLiteral("generate"), {QStringLiteral("--right"), right}));
    EXPECT_EQ(rightOnly.out, "{\"count\":2,\"filtered\":0,\"stopped\":false}\n");
}

TEST_F(GeneratorCliTest, RefusesWhatItCannotDo) {
    const QString empty = writeFile(QStringLiteral("empty.txt"), " \n\n");
    const struct {
        const char* what;
        QStringList args;
        int exitCode;
        QByteArray message;
    } cases[] = {
        {"missing word file",
         args(QStringLiteral("generate"),
              {QStringLiteral("--left"), dir.filePath(QStringLiteral("absent.txt"))}),
         1, "cannot read "},
        {"no words at all", args(QStringLiteral("generate"), {QStringLiteral("--left"), empty}), 1,
         "请输入左字典或右字典内容"},
        {"unknown option", args(QStringLiteral("generate"), {QStringLiteral("--middle")}), 2,
         "usage: kelvarn-cli generate"},
        {"fill without a suffix", args(QStringLiteral("prefixes"), {QStringLiteral("fill")}), 2,
         "usage: kelvarn-cli prefixes"},
        {"export without a file", args(QStringLiteral("prefixes"), {QStringLiteral("export")}), 2,
         "usage: kelvarn-cli prefixes"},
        {"no workspace",
         {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("generate")},
         2,
         "usage: kelvarn-cli generate"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(c.args);
        expectRefused(result, c.exitCode, c.message, c.what);
    }
}

// The local sensitive-word list applies as on the generator page: candidates holding a listed
// word are counted as filtered and never stored.
TEST_F(GeneratorCliTest, CandidatesWithSensitiveWordsAreFiltered) {
    storeSensitiveWords(dir.path(), {u"badword"_qs, u"worse"_qs, u"worst"_qs});
    const QString left = writeFile(QStringLiteral("left.txt"), "badword\nfine\n");
    const QString right = writeFile(QStringLiteral("right.txt"), "x\ny\n");
    const CliResult generated =
        runCli(args(QStringLiteral("generate"),
                    {QStringLiteral("--left"), left, QStringLiteral("--right"), right}));
    EXPECT_EQ(generated.out, "{\"count\":2,\"filtered\":2,\"stopped\":false}\n")
        << generated.err.toStdString();
    EXPECT_TRUE(generated.err.contains("字段包含敏感词，系统已自动过滤"));
    runCli(args(QStringLiteral("prefixes"),
                {QStringLiteral("export"), dir.filePath(QStringLiteral("p.txt"))}));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("p.txt"))), "finex\nfiney");
}

// Ctrl-C stops the run as the page's stop button does: the batches stored stay, the one being
// filled is dropped, and the command still ends normally with its summary.
TEST_F(GeneratorCliTest, CtrlCStopsTheRunAndKeepsTheStoredBatches) {
    QByteArray words;
    for (int i = 0; i < 2000; ++i)
        words += "w" + QByteArray::number(i) + '\n';
    const QString path = writeFile(QStringLiteral("words.txt"), words);
    QProcess generate;
    generate.start(cliPath(), args(QStringLiteral("generate"), {QStringLiteral("--left"), path,
                                                                QStringLiteral("--right"), path}));
    // Once the first batch is stored, as its progress line tells.
    generate.setReadChannel(QProcess::StandardError);
    QByteArray err;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (generate.canReadLine())
                err += generate.readLine();
            return err.contains("后台生成前缀中") || generate.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_EQ(generate.state(), QProcess::Running) << "the run ended before Ctrl-C";
    ::kill(static_cast<pid_t>(generate.processId()), SIGINT);
    ASSERT_TRUE(waitForEnd(generate, 60000));

    EXPECT_EQ(generate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(generate.exitCode(), 0);
    err += generate.readAllStandardError();
    const QList<QByteArray> lines = generate.readAllStandardOutput().trimmed().split('\n');
    const QByteArray last = lines.last();
    ASSERT_TRUE(last.startsWith("{\"count\":") &&
                last.endsWith(",\"filtered\":0,\"stopped\":true}"))
        << last.toStdString();
    const qint64 count = last.mid(9, last.indexOf(',') - 9).toLongLong();
    EXPECT_GE(count, 10000);
    EXPECT_LT(count, 2000 * 2000);
    EXPECT_EQ(count % 10000, 0) << "only whole batches are kept";
    EXPECT_TRUE(err.contains("已停止，保留 " + QByteArray::number(count) + " 条前缀"))
        << err.toStdString();
}

// The export streams into a temporary file that replaces the earlier one only when complete, so
// a write that fails part-way leaves the earlier file as it was.
TEST_F(GeneratorCliTest, AFailedExportLeavesTheEarlierFileWhole) {
    ASSERT_EQ(generateSquare(150).exitCode, 0); // 22,500 prefixes, about 150 kB
    const QString earlier = writeFile(QStringLiteral("out/prefixes.txt"), "earlier list");

    // The file system refuses to grow a file past 64 kB, as a full disk would: the export fails
    // after its first pages are written.
    QProcess limited;
    limited.setChildProcessModifier([] {
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    const CliResult full =
        runCli(limited, args(QStringLiteral("prefixes"), {QStringLiteral("export"), earlier}));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains("prefixes failed: ")) << full.err.toStdString();
    EXPECT_EQ(fileBytes(earlier), "earlier list");

    // A folder the user may not write to (root may write anywhere, so only checked for others).
    if (geteuid() != 0) {
        QFile::setPermissions(dir.filePath(QStringLiteral("out")),
                              QFile::ReadOwner | QFile::ExeOwner);
        const CliResult readOnly =
            runCli(args(QStringLiteral("prefixes"), {QStringLiteral("export"), earlier}));
        EXPECT_EQ(readOnly.exitCode, 1);
        EXPECT_EQ(fileBytes(earlier), "earlier list");
        QFile::setPermissions(dir.filePath(QStringLiteral("out")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const CliResult whole =
        runCli(args(QStringLiteral("prefixes"), {QStringLiteral("export"), earlier}));
    EXPECT_EQ(whole.out, "{\"written\":22500}\n");
    EXPECT_EQ(fileBytes(earlier).count('\n'), 22499);
}

} // namespace
