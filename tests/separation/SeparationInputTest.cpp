/*
 * Checks trimmedLines, previewText and separationCsvBytes. Split lines are trimmed with blank ones
 * dropped, the preview caps at 300 lines with a note giving the full count, and the CSV quotes
 * each name on its own line.
 */
#include "separation/SeparationInput.h"
#include "storage/TextLines.h"

#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;

namespace {

TEST(SeparationInput, LinesAreSplitAtRunsOfLineBreaksAndTrimmed) {
    EXPECT_THAT(trimmedLines(u"  a.com \r\n\r\nb.cn\rc.net\n\n  \n d.xyz"_qs),
                ElementsAre(u"a.com"_qs, u"b.cn"_qs, u"c.net"_qs, u"d.xyz"_qs));
    EXPECT_TRUE(trimmedLines(u"\n \r\n"_qs).isEmpty());
    EXPECT_TRUE(trimmedLines(QString()).isEmpty());
}

TEST(SeparationInput, PreviewShowsThreeHundredLinesAndTellsTheWholeCount) {
    QStringList names;
    // 301 names, one over the cap, so the note appears. 300 names give the plain join with no
    // note.
    for (int i = 0; i < 301; ++i)
        names.append(QString::number(i) + u".com"_qs);
    EXPECT_TRUE(previewText({}, u"输入域名"_qs).isEmpty());
    EXPECT_EQ(previewText(names.mid(0, 300), u"输入域名"_qs), names.mid(0, 300).join(u'\n'));
    EXPECT_EQ(previewText(names, u"分离结果"_qs),
              names.mid(0, 300).join(u'\n') +
                  u"\n\n... 已载入 301 个分离结果，仅显示前 300 行，分离和导出会使用全部数据"_qs);
}

TEST(SeparationInput, CsvQuotesEachNameWithoutHeaderOrByteOrderMark) {
    // Inner quotes are doubled, and lines are joined by \n with none after the last.
    EXPECT_EQ(separationCsvBytes({u"a.com"_qs, u"中文\"x\".cn"_qs}),
              QByteArray("\"a.com\"\n\"中文\"\"x\"\".cn\""));
    EXPECT_TRUE(separationCsvBytes({}).isEmpty());
}

} // namespace
