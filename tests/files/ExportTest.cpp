/*
 * Checks the export helpers: how file names get their extension and timestamp, and the exact bytes
 * a query-list export writes for each filter and column choice. It also checks that missing
 * folders are created, that an unwritable path throws ExportError, that a failed write keeps the
 * earlier file, and the layout of the watch-list export. Query tests seed a temporary workspace
 * with three names and set two rows' result fields through SQL.
 */
#include "files/ExportFile.h"
#include "files/QueryExport.h"
#include "files/WatchExport.h"
#include "query/QueryListStore.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // An unreadable or missing file reads as a marker text, so it can never equal the empty
    // content expected when no rows match.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(ExportFormat, AddsTheExtensionOnlyWhenMissing) {
    // An existing extension that matches the format is kept whatever its case. A different one
    // gets the format's extension appended, so report.txt exported as Csv becomes report.txt.csv.
    EXPECT_EQ(withExtension(u"/tmp/report.TXT"_qs, ExportFormat::Txt), u"/tmp/report.TXT"_qs);
    EXPECT_EQ(withExtension(u"/tmp/report"_qs, ExportFormat::Csv), u"/tmp/report.csv"_qs);
    EXPECT_EQ(withExtension(u"/tmp/report.txt"_qs, ExportFormat::Csv), u"/tmp/report.txt.csv"_qs);
    // The timestamp is year, month and day, then hour, minute and second, each zero-padded and
    // with an underscore between date and time.
    EXPECT_EQ(exportStamp(QDateTime(QDate(2025, 3, 1), QTime(8, 30, 5))), u"20250301_083005"_qs);
}

class QueryExportTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        // The names are inserted as b.com, a.cn, c.net, and exports keep this order rather than
        // sorting.
        awaitTask(
            QueryListStore(workspace.database()).addNames({u"b.com"_qs, u"a.cn"_qs, u"c.net"_qs}));
        // a.cn becomes free and selected, with a quote in its registrar. b.com becomes registered
        // and unselected, with a created date and name servers. c.net keeps the state it was added
        // with.
        awaitTask(workspace.database()->run([](SqlConnection& c) {
            c.exec(QStringLiteral(
                "UPDATE query_results SET reg_status=1, status_text='未注册', selected=1, "
                "registrar='Say \"Hi\" Ltd' WHERE domain='a.cn';"
                "UPDATE query_results SET reg_status=0, status_text='已注册', selected=0, "
                "created_date='2020-01-02', name_servers='ns1,ns2' WHERE domain='b.com'"));
        }));
    }
    // status and selected filter the rows when given. An empty columns list writes only the three
    // fixed columns.
    QString exportRows(const QString& name, ExportFormat format, std::optional<int> status = {},
                       std::optional<bool> selected = {}, const QStringList& columns = {}) {
        return awaitTask(exportQueryRows(workspace.database(), dir.filePath(name), format, status,
                                         selected, columns));
    }
};

TEST_F(QueryExportTest, WritesTablesAndListsByteForByte) {
    struct Case {
        const char* what;
        QString name;
        ExportFormat format;
        std::optional<int> status;
        std::optional<bool> selected;
        QStringList columns;
        QByteArray bytes;
    };
    // CSV starts with a UTF-8 byte-order mark, leaves the header unquoted, quotes every field and
    // ends each row with \n. TXT writes bare names with no break after the last. Asked-for columns
    // come out in a fixed order, registrar before name servers, and deleteTime adds no column.
    const std::vector<Case> cases{
        {"only the three fixed columns",
         u"plain"_qs,
         ExportFormat::Csv,
         {},
         {},
         {},
         "\xEF\xBB\xBF域名,后缀,注册状态\n\"b.com\",\"com\",\"已注册\"\n\"a.cn\",\"cn\","
         "\"未注册\"\n\"c.net\",\"net\",\"待查询\"\n"},
        {"optional columns in their fixed order, quotes doubled",
         u"columns.csv"_qs,
         ExportFormat::Csv,
         1,
         true,
         {u"nameServers"_qs, u"registrar"_qs, u"deleteTime"_qs},
         "\xEF\xBB\xBF域名,后缀,注册状态,注册商,DNS\n\"a.cn\",\"cn\",\"未注册\",\"Say \"\"Hi\"\" "
         "Ltd\",\"\"\n"},
        {"every domain, no line break after the last",
         u"all.TXT"_qs,
         ExportFormat::Txt,
         {},
         {},
         {},
         "b.com\na.cn\nc.net"},
        {"only unselected rows", u"unselected"_qs, ExportFormat::Txt, {}, false, {}, "b.com"},
        {"nothing matches", u"none"_qs, ExportFormat::Txt, 9, {}, {}, ""},
    };
    for (const Case& c : cases) {
        const QString written = exportRows(c.name, c.format, c.status, c.selected, c.columns);
        // The returned path is the given name after withExtension, so "plain" is written as
        // plain.csv.
        EXPECT_EQ(written, withExtension(dir.filePath(c.name), c.format)) << c.what;
        EXPECT_EQ(fileBytes(written).toStdString(), c.bytes.toStdString()) << c.what;
    }
}

TEST_F(QueryExportTest, CreatesMissingFoldersAndReportsWhatCannotBeWritten) {
    // Missing folders along the path are created.
    const QString nested = exportRows(u"a/b/list"_qs, ExportFormat::Txt);
    EXPECT_EQ(fileBytes(nested), "b.com\na.cn\nc.net");

    // A plain file named blocker stands where a folder is needed, so "blocker/list" cannot be
    // created and the export throws.
    QFile blocker(dir.filePath(u"blocker"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(exportRows(u"blocker/list"_qs, ExportFormat::Txt), ExportError);
}

// An export that fails must not leave a broken file where the user's earlier one was. A name at
// the file system's length limit leaves no room for a temporary file beside it, so the new file
// cannot be written, while the earlier file itself is there.
TEST(ExportFile, AFailedWriteKeepsTheEarlierFile) {
    QTemporaryDir dir;
    // The name is 254 characters long: 250 x's plus ".txt".
    const QString path = dir.filePath(QString(250, u'x') + u".txt"_qs);
    QFile earlier(path);
    // write returns 12, the length of "earlier list", when every byte was written.
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier list") == 12);
    earlier.close();
    EXPECT_THROW(awaitTask(writeExportFile(path, "new list")), ExportError);
    EXPECT_EQ(fileBytes(path), "earlier list");
}

TEST(WatchExport, WritesAllTenColumnsQuoted) {
    WatchRow row;
    row.domain = u"a.com"_qs;
    row.suffix = u"com"_qs;
    row.fields = {u"已注册"_qs, u"2020-01-02"_qs, u"2030-01-02"_qs, u"R \"1\""_qs,
                  u"O"_qs,      u"e@a.com"_qs,    u"ns1"_qs,        u"ok"_qs};
    WatchRow second;
    second.domain = u"b.cn"_qs;
    // TXT writes the domains only. The second row has nothing but a domain, so in CSV it gets nine
    // empty quoted fields.
    EXPECT_EQ(watchExportBytes({row, second}, ExportFormat::Txt), "a.com\nb.cn");
    // Unlike the query export, this header is quoted field by field, and no break follows the last
    // row.
    EXPECT_EQ(watchExportBytes({row, second}, ExportFormat::Csv),
              "\xEF\xBB\xBF\"域名\",\"域名后缀\",\"注册状态\",\"注册日期\",\"过期日期\",\"注册商\","
              "\"注册者\",\"域名状态\","
              "\"邮箱\",\"DNS服务器\"\n"
              "\"a.com\",\"com\",\"已注册\",\"2020-01-02\",\"2030-01-02\",\"R "
              "\"\"1\"\"\",\"O\",\"ok\",\"e@a.com\",\"ns1\"\n"
              "\"b.cn\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
}

} // namespace
