// `kelvarn-cli watch` as a script sees it: followed rows added, copied from the query list,
// filtered, counted, looked up again against the loopback WHOIS fake and exported.

#include "fakes/FakeServerThread.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/CliRun.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;
using namespace kelvarn::testcli;

namespace {

// The reply the fake WHOIS server gives to every query. After a lookup its dates read back as
// "2020-05-01 00:00" and "2030-05-01 00:00", with this registrar.
const QByteArray kReply = "Domain Name: X\r\nRegistrar: Test Registrar LLC\r\n"
                          "Creation Date: 2020-05-01T00:00:00Z\r\n"
                          "Registry Expiry Date: 2030-05-01T00:00:00Z\r\n";

class WatchCliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Runs the CLI's watch command against the workspace in dir.
    CliResult watch(const QStringList& args) {
        return runCli(workspaceArgs(dir.path(), QStringLiteral("watch"), args));
    }
    // input is fed to standard input; query add reads domains from it, one per line.
    CliResult query(const QStringList& args, const QByteArray& input = {}) {
        return runCli(workspaceArgs(dir.path(), QStringLiteral("query"), args), input);
    }
    // The rows `watch list` prints with these options, as JSON objects.
    QList<QJsonObject> listed(const QStringList& options = {}) {
        // Each output line of watch list is one JSON object. A line that does not parse becomes an
        // empty object, which the row checks then fail on.
        const CliResult result = watch(QStringList{QStringLiteral("list")} + options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QList<QJsonObject> rows;
        for (const QByteArray& line : result.outLines())
            rows.append(QJsonDocument::fromJson(line).object());
        return rows;
    }
    QStringList listedDomains(const QStringList& options = {}) {
        QStringList domains;
        for (const QJsonObject& row : listed(options))
            domains.append(row.value(QStringLiteral("domain")).toString());
        return domains;
    }
    // Runs SQL on the workspace database while no command has it open.
    void execute(const QString& sql) {
        // Opens, runs and closes before returning, so the next CLI run finds the database free.
        const auto database = awaitTask(Database::open(workspaceDatabasePath(dir.path())));
        awaitTask(database->run([sql](SqlConnection& c) { c.exec(sql); }));
        awaitTask(database->close());
    }

    QTemporaryDir dir;
};

TEST_F(WatchCliTest, FollowsFiltersCountsAndExports) {
    // Mixed case and a URL are accepted; the rows later read as example.com and c.org.
    EXPECT_EQ(watch({QStringLiteral("add"), QStringLiteral("Example.COM"), QStringLiteral("b.net"),
                     QStringLiteral("http://c.org/path")})
                  .out,
              "{\"added\":3}\n");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // b.net expires ten days from now, inside the thirty-day window. example.com has long expired
    // and c.org is far off, so there is one row in each expiry state.
    const QString soon = QDate::currentDate().addDays(10).toString(Qt::ISODate);
    execute(QStringLiteral("UPDATE follow_domains SET reg_date='2001-02-03', exp_date='2000-01-01' "
                           "WHERE domain='example.com';"
                           "UPDATE follow_domains SET reg_date='2011-02-03', exp_date='%1' WHERE "
                           "domain='b.net';"
                           "UPDATE follow_domains SET reg_date='2021-02-03', exp_date='2999-01-01' "
                           "WHERE domain='c.org';")
                .arg(soon));

    // Dates come back as the row record normalises them.
    const QList<QJsonObject> rows = listed();
    // rows.last() is example.com: the default order is newest first, and it was added first with
    // id 1.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(QJsonDocument(rows.last()).toJson(QJsonDocument::Compact).toStdString(),
              "{\"domain\":\"example.com\",\"domainStatus\":\"\",\"email\":\"\",\"expDate\":"
              "\"2000-01-01 00:00\",\"id\":1,\"nameServers\":\"\",\"regDate\":\"2001-02-03 00:00\","
              "\"registrant\":\"\",\"registrar\":\"\",\"statusText\":\"\",\"suffix\":\"com\"}");

    // The keyword lines are matched one by one. "AMP" is found in "example" regardless of case,
    // and "c.org" matches a whole domain. The first labels are "example", "b" and "c", so only
    // example.com both starts and ends with "e" in modes 2 and 3.
    const struct {
        QStringList options;
        QStringList domains;
    } filters[] = {
        {{}, {u"c.org"_qs, u"b.net"_qs, u"example.com"_qs}}, // newest first
        {{u"--keywords"_qs, u"AMP\nc.org"_qs}, {u"c.org"_qs, u"example.com"_qs}},
        {{u"--keywords"_qs, u"e"_qs, u"--mode"_qs, u"2"_qs}, {u"example.com"_qs}},
        {{u"--keywords"_qs, u"e"_qs, u"--mode"_qs, u"3"_qs}, {u"example.com"_qs}},
        {{u"--date-field"_qs, u"2"_qs, u"--start"_qs, today}, {u"c.org"_qs, u"b.net"_qs}},
        {{u"--start"_qs, u"2010-01-01"_qs, u"--end"_qs, u"2020-01-01"_qs}, {u"b.net"_qs}},
        {{u"--min"_qs, u"2"_qs, u"--max"_qs, u"6"_qs}, {}},
        {{u"--min"_qs, u"7"_qs}, {u"example.com"_qs}},
        {{u"--suffix"_qs, u"net"_qs, u"--suffix"_qs, u"org"_qs}, {u"c.org"_qs, u"b.net"_qs}},
        {{u"--expiry"_qs, u"1"_qs}, {u"example.com"_qs}},
        {{u"--expiry"_qs, u"2"_qs}, {u"b.net"_qs}},
        {{u"--sort"_qs, u"domain"_qs}, {u"b.net"_qs, u"c.org"_qs, u"example.com"_qs}},
        {{u"--sort"_qs, u"exp_date"_qs, u"--desc"_qs},
         {u"c.org"_qs, u"b.net"_qs, u"example.com"_qs}},
    };
    // Date field 2 filters by expiry, so from today it leaves b.net and c.org. The default
    // registration field puts only b.net's 2011 inside 2010–2020. Lengths leave out the suffix
    // (example 7, b 1, c 1), so 2 to 6 matches nothing and at least 7 matches example.com.
    for (const auto& f : filters)
        EXPECT_EQ(listedDomains(f.options), f.domains) << f.options.join(u' ').toStdString();

    // Every count is 1 as set up: example.com is expired and b.net is expiring. The reminder
    // numbers agree with the list counts.
    EXPECT_EQ(watch({QStringLiteral("counts")}).out,
              "{\"total\":3,\"expireCount\":1,\"expirePreCount\":1,\"expired\":1,\"expiring\":1}"
              "\n");

    // A path with no extension gets ".txt", and the command prints the path it wrote.
    const CliResult txt = watch({QStringLiteral("export"), QStringLiteral("--format"),
                                 QStringLiteral("txt"), dir.filePath(QStringLiteral("w"))});
    EXPECT_EQ(txt.out, "{\"path\":\"" + dir.filePath(QStringLiteral("w.txt")).toUtf8() + "\"}\n");
    // One domain per line in list order, with no trailing newline.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("w.txt"))), "c.org\nb.net\nexample.com");
    const CliResult csv = watch({QStringLiteral("export"), QStringLiteral("--format"),
                                 QStringLiteral("csv"), dir.filePath(QStringLiteral("w.CSV"))});
    EXPECT_EQ(csv.exitCode, 0);
    // Four parts after splitting means a header and three rows with no newline at the end. The
    // extension .CSV is kept as given.
    const QList<QByteArray> lines = fileBytes(dir.filePath(QStringLiteral("w.CSV"))).split('\n');
    ASSERT_EQ(lines.size(), 4);
    // The header begins with a UTF-8 byte order mark.
    EXPECT_TRUE(lines.first().startsWith("\xEF\xBB\xBF\"域名\",\"域名后缀\""));
    // The fields follow the header order; example.com has only its domain, suffix and two dates
    // set.
    EXPECT_EQ(lines.last().toStdString(),
              "\"example.com\",\"com\",\"\",\"2001-02-03 00:00\",\"2000-01-01 00:00\",\"\",\"\","
              "\"\",\"\",\"\"");
}

TEST_F(WatchCliTest, RefusesWhatItCannotDo) {
    // A plain file named blocker makes any folder path below it impossible to create.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        QStringList args;
        int exitCode;
        QByteArray message;
    } cases[] = {
        {{u"list"_qs, u"--sort"_qs, u"bogus"_qs}, 1, "watch failed: unknown sort column: bogus"},
        {{u"list"_qs, u"--mode"_qs, u"4"_qs}, 1, "watch failed: --mode takes 1, 2, 3"},
        {{u"list"_qs, u"--expiry"_qs, u"3"_qs}, 1, "watch failed: --expiry takes 0, 1, 2"},
        {{u"export"_qs, u"--format"_qs, u"xls"_qs, u"out"_qs}, 1, "--format takes txt or csv"},
        {{u"export"_qs, u"--format"_qs, u"txt"_qs, dir.filePath(u"blocker/list"_qs)},
         1,
         "watch failed: cannot create the folder"},
        {{u"add"_qs, u"nodot"_qs}, 1, "watch failed: not a domain name: nodot"},
        {{u"export"_qs, u"--format"_qs, u"txt"_qs}, 2, "usage: kelvarn-cli watch"},
        {{u"add"_qs}, 2, "usage: kelvarn-cli watch"},
        {{u"follow"_qs}, 2, "usage: kelvarn-cli watch"},
    };
    // Refused work exits with 1, while a usage error (missing path, no domains, unknown
    // subcommand) exits with 2.
    for (const auto& c : cases) {
        const CliResult result = watch(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        expectRefused(result, c.exitCode, c.message, what);
    }
    // The "nodot" add was refused as a whole, not partly applied.
    EXPECT_TRUE(listed().isEmpty()) << "a refused add followed nothing";

    // A name whose first label holds a sensitive word is dropped, the others are followed.
    storeSensitiveWords(dir.path(), {u"badword"_qs, u"worse"_qs, u"worst"_qs});
    // badword.com is dropped while ok.com is followed, and the command warns on standard error.
    const CliResult filtered =
        watch({QStringLiteral("add"), QStringLiteral("badword.com"), QStringLiteral("ok.com")});
    EXPECT_EQ(filtered.out, "{\"added\":1}\n");
    EXPECT_TRUE(filtered.err.contains("字段包含敏感词，系统已自动过滤"));
    EXPECT_EQ(listedDomains(), QStringList{u"ok.com"_qs});
}

// The query screen's copy: the selected rows with their looked-up fields replace followed rows
// of the same domain; without --selected every row is copied.
TEST_F(WatchCliTest, CopiesQueryRowsIntoTheWatchList) {
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kReply, 0});
    });
    // query add reads the three domains from standard input and prints how many it added.
    ASSERT_EQ(query({QStringLiteral("add")}, "a.com\nb.com\nc.com\n").out, "3\n");
    const CliResult run = query({QStringLiteral("run"), QStringLiteral("--whois"),
                                 QStringLiteral("com=") + whois.server().address()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With c.com unselected, --selected copies only a.com and b.com.
    execute(QStringLiteral("UPDATE query_results SET selected=0 WHERE domain='c.com'"));
    // a.com is already followed without looked-up fields, so the copy has to replace it.
    ASSERT_EQ(watch({QStringLiteral("add"), QStringLiteral("a.com")}).exitCode, 0);

    // a.com counts as added even though it replaces an existing row.
    EXPECT_EQ(watch({QStringLiteral("from-query"), QStringLiteral("--selected")}).out,
              "{\"added\":2}\n");
    const QList<QJsonObject> rows = listed({QStringLiteral("--sort"), QStringLiteral("domain")});
    ASSERT_EQ(rows.size(), 2);
    // Every copied row carries the fake's reply, including a.com, which had none before the copy.
    for (const QJsonObject& row : rows) {
        EXPECT_EQ(row.value(QStringLiteral("statusText")).toString(), u"已注册"_qs);
        EXPECT_EQ(row.value(QStringLiteral("regDate")).toString(), u"2020-05-01 00:00"_qs);
        EXPECT_EQ(row.value(QStringLiteral("expDate")).toString(), u"2030-05-01 00:00"_qs);
        EXPECT_EQ(row.value(QStringLiteral("registrar")).toString(), u"Test Registrar LLC"_qs);
        EXPECT_EQ(row.value(QStringLiteral("suffix")).toString(), u"com"_qs);
    }
    EXPECT_EQ(rows.first().value(QStringLiteral("domain")).toString(), u"a.com"_qs);

    // Without --selected all three are copied. a.com and b.com replace their rows, so three rows
    // remain rather than five.
    EXPECT_EQ(watch({QStringLiteral("from-query")}).out, "{\"added\":3}\n");
    EXPECT_EQ(listedDomains({QStringLiteral("--sort"), QStringLiteral("domain")}),
              (QStringList{u"a.com"_qs, u"b.com"_qs, u"c.com"_qs}));
}

// Each row is looked up against the fake and updated; a second run without --all leaves the rows
// already looked up alone.
TEST_F(WatchCliTest, RequeriesRowsThroughTheLookup) {
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kReply, 0});
    });
    const QStringList requery{QStringLiteral("requery"), QStringLiteral("--whois"),
                              QStringLiteral("com=") + whois.server().address()};
    ASSERT_EQ(
        watch({QStringLiteral("add"), QStringLiteral("a.com"), QStringLiteral("b.com")}).exitCode,
        0);

    const CliResult first = watch(requery);
    // One WHOIS query per row.
    EXPECT_EQ(first.out, "{\"requeried\":2}\n") << first.err.toStdString();
    EXPECT_EQ(whois.server().receivedQueries().size(), 2);
    for (const QJsonObject& row : listed()) {
        EXPECT_EQ(row.value(QStringLiteral("statusText")).toString(), u"已注册"_qs);
        EXPECT_EQ(row.value(QStringLiteral("expDate")).toString(), u"2030-05-01 00:00"_qs);
        EXPECT_EQ(row.value(QStringLiteral("registrar")).toString(), u"Test Registrar LLC"_qs);
    }

    ASSERT_EQ(watch({QStringLiteral("add"), QStringLiteral("c.com")}).exitCode, 0);
    // Only c.com has not been looked up yet.
    EXPECT_EQ(watch(requery).out, "{\"requeried\":1}\n");
    EXPECT_EQ(watch(requery + QStringList{QStringLiteral("--all")}).out, "{\"requeried\":3}\n");
    // The three runs sent 2 + 1 + 3 queries.
    EXPECT_EQ(whois.server().receivedQueries().size(), 6);
}

} // namespace
