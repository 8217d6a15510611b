/*
 * Checks reading a name list from text files and xlsx workbooks. Pieces are split on separators
 * and line breaks, trimmed, kept at their first occurrence only, and in domain mode filtered to
 * those with a dot. It also covers workbooks from different producers, choosing the reader by file
 * name, refusing .xls and damaged files, and the size limit on unpacked workbook parts. Every read
 * is a task, awaited with awaitTask.
 */
#include "files/ImportError.h"
#include "files/NameList.h"
#include "files/XlsxReader.h"
#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

QString workbook(const char* name) {
    // The fixture workbooks live in the source tree, whose path the build passes in through
    // KELVARN_SOURCE_DIR.
    return QStringLiteral(KELVARN_SOURCE_DIR "/tests/files/workbooks/") + QString::fromUtf8(name);
}

struct TextCase {
    const char* what;
    QByteArray bytes;
    bool domainMode;
    QStringList expected;
};

TEST(ImportText, SplitsTrimsFiltersAndKeepsFirstOccurrences) {
    // (1 << 20) - 2 = 1048574 letters, then a comma at offset 1048574. The three UTF-8 bytes of
    // the first Chinese character start at 1048575 and so straddle the 1 MiB offset.
    const QByteArray longPiece((1 << 20) - 2,
                               'a'); // puts the next character across a chunk boundary
    // The exported-table case: in domain mode, the header pieces and "com" have no dot and are
    // dropped, while "\"b.com\"" keeps its quotes. The malformed case gives one U+FFFD for each
    // bad byte, and NUL is not a separator, so that whole line stays one name.
    const std::vector<TextCase> cases{
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a.com\nb.com",
         true,
         {u"a.com"_qs, u"b.com"_qs}},
        {"commas, semicolons and tab runs",
         "a.com, b.com;c.com\t\td.com",
         true,
         {u"a.com"_qs, u"b.com"_qs, u"c.com"_qs, u"d.com"_qs}},
        {"every line ending, repeats dropped",
         "x.cn\r\ny.cn\rx.cn\n\n;;z.cn",
         true,
         {u"x.cn"_qs, u"y.cn"_qs, u"z.cn"_qs}},
        {"domain mode drops texts without a dot", "abc\nabc.com", true, {u"abc.com"_qs}},
        {"prefix mode keeps them", "abc\nabc.com\n abc ", false, {u"abc"_qs, u"abc.com"_qs}},
        {"an exported table keeps its quotes and loses its header",
         "\xEF\xBB\xBF域名,后缀,注册状态\n\"b.com\",\"com\",\"已注册\"\n",
         true,
         {u"\"b.com\""_qs}},
        {"malformed bytes and NUL read as text",
         QByteArray("bad\xFF\xFE.com\0ok.com", 16),
         true,
         {u"bad\uFFFD\uFFFD.com\u0000ok.com"_qs}},
        {"a piece across chunks",
         longPiece + ",中文.com",
         false,
         {QString::fromLatin1(longPiece), u"中文.com"_qs}},
    };
    QTemporaryDir dir;
    for (const TextCase& c : cases) {
        const QString path = writeTestFile(dir, u"list.txt"_qs, c.bytes);
        EXPECT_THAT(awaitTask(readNameList(path, c.domainMode)), ElementsAreArray(c.expected))
            << c.what;
    }
}

struct WorkbookCase {
    const char* file;
    bool domainMode;
    QStringList expected;
};

// Workbooks of different producers: sheets in workbook order (LibreOffice's twelve sheets are named
// so their parts sort differently), rich text flattened, numbers and formulas as their stored
// values, and a name in two sheets kept once.
TEST(ImportWorkbook, ReadsEveryProducersCells) {
    // The first sheet's six values, then one name per further sheet, from sheet11.com down to
    // sheet1.com.
    QStringList libreOffice{u"first.com"_qs, u"richtext.cn"_qs, u"123"_qs,
                            u"1"_qs,         u"246"_qs,         u"spaced.net"_qs};
    for (int i = 11; i >= 1; --i)
        libreOffice.append(QStringLiteral("sheet%1.com").arg(i));
    const std::vector<WorkbookCase> cases{
        {"libreoffice.xlsx", false, libreOffice},
        {"libreoffice.xlsx", true, libreOffice.filter(u"."_qs)},
        {"openpyxl.xlsx",
         false,
         {u"zeta.com"_qs, u"42"_qs, u"1.5"_qs, u"中文.中国"_qs, u"45296"_qs, u"alpha.cn"_qs}},
        {"openpyxl.xlsx", true, {u"zeta.com"_qs, u"1.5"_qs, u"中文.中国"_qs, u"alpha.cn"_qs}},
        // No workbook part: sheets by part name (sheet10 before sheet2); an index past the
        // shared strings gives nothing.
        {"handmade.xlsx", true, {u"shared.com"_qs, u"inline.com"_qs, u"formula.net"_qs}},
    };
    for (const WorkbookCase& c : cases)
        EXPECT_THAT(awaitTask(readNameList(workbook(c.file), c.domainMode)),
                    ElementsAreArray(c.expected))
            << c.file;
}

TEST(ImportWorkbook, TheFileNameDecidesTheReader) {
    QTemporaryDir dir;
    QFile source(workbook("handmade.xlsx"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The extension is matched without regard to case, and a name with another extension still
    // reads the same three names.
    EXPECT_THAT(awaitTask(readNameList(writeTestFile(dir, u"LIST.XLSX"_qs, bytes), true)),
                ElementsAre(u"shared.com"_qs, u"inline.com"_qs, u"formula.net"_qs));
    EXPECT_THAT(awaitTask(readNameList(writeTestFile(dir, u"workbook.data"_qs, bytes), true)),
                ElementsAre(u"shared.com"_qs, u"inline.com"_qs, u"formula.net"_qs));
    try {
        // .xls is refused with its own message even though the bytes are a readable xlsx.
        awaitTask(readNameList(writeTestFile(dir, u"old.XLS"_qs, bytes), true));
        ADD_FAILURE() << "an .xls file was read";
    } catch (const ImportError& error) {
        EXPECT_EQ(error.message(),
                  u"暂不支持旧版 .xls 文件，请另存为 .xlsx、.csv 或 .txt 后再导入"_qs);
    }
}

TEST(ImportWorkbook, DamagedFilesFailWithAMessage) {
    for (const char* file :
         {"malformed-xml.xlsx", "invalid-utf8.xlsx", "truncated.xlsx", "missing.xlsx"})
        EXPECT_THROW(awaitTask(readNameList(workbook(file), true)), ImportError) << file;
    QTemporaryDir dir;
    // Only the last extension counts, so this name is read as a workbook, and 4096 repeated bytes
    // are no archive.
    EXPECT_THROW(awaitTask(readNameList(
                     writeTestFile(dir, u"random.csv.xlsx"_qs, QByteArray(4096, '\x5a')), true)),
                 ImportError);
}

// A small archive can unpack to gigabytes; reading stops at the limit instead of filling memory.
TEST(ImportWorkbook, PartsLargerThanTheLimitFail) {
    QFile file(workbook("libreoffice.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(readXlsxCells(bytes).size(), 28); // every cell, repeats included
    // With a per-part limit of 8 * 1024 = 8192 bytes, the same file that read in full above
    // throws.
    EXPECT_THROW(readXlsxCells(bytes, XlsxLimits{8 * 1024}), ImportError);
}

} // namespace
