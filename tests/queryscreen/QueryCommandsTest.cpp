// The commands on rows: the action bar, the row menu, exports and the copy into the watch list.
#include "QueryScreenFixture.h"

#include "watchlist/WatchListStore.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

namespace kelvarn::screentest {

namespace {

class QueryCommandsTest : public QueryScreenFixture {
protected:
    // Index 0 leaves no action chosen. The tests below use 2 to export the selection, 3 to copy
    // into the watch list, 4 to export unregistered rows and 5 to delete the selection.
    void chooseAction(int index) {
        child<QComboBox>(u"actionCombo"_qs)->setCurrentIndex(index);
        click(u"actionConfirm"_qs);
    }
    void selectRows(const QString& where) {
        // Selection is written straight into the table as an SQL expression, so "0" clears every
        // row. refreshCounters makes the screen read the new selection.
        exec(u"UPDATE query_results SET selected = ("_qs + where + u')');
        awaitTask(screen->refreshCounters());
    }
    void trigger(QMenu* menu, const QString& key) {
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        action->trigger();
        menu->close();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        // An unreadable file yields a marker instead of empty bytes, so a failed comparison shows
        // why.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

} // namespace

TEST_F(QueryCommandsTest, TheActionBarRefusesWhatItCannotDo) {
    add({u"a.com"_qs, u"b.com"_qs});
    openScreen();
    ASSERT_TRUE(waitForCounters(2));
    struct Case {
        bool selectFirst;
        int action;
        QString notice;
    };
    // With nothing selected, both action 1 and action 0 report an empty selection. With a row
    // selected, action 0 asks for an action instead. Exporting unregistered rows with only a.com
    // selected finds nothing, because a.com was never marked.
    const Case cases[] = {
        {false, 1, u"可操作域名为空"_qs},
        {false, 0, u"可操作域名为空"_qs},
        {true, 0, u"请选择操作"_qs},
        {true, 4, u"可导出域名列表为空"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        selectRows(c.selectFirst ? u"domain = 'a.com'"_qs : u"0"_qs);
        chooseAction(c.action);
        EXPECT_TRUE(waitForNotice(c.notice)) << noticeText().toStdString();
    }
}

TEST_F(QueryCommandsTest, ExportsWriteTheChosenRowsAndAFailedOneKeepsTheEarlierFile) {
    add({u"a.com"_qs, u"b.com"_qs, u"c.net"_qs});
    // a.com and c.net get reg_status 1 and b.com stays unmarked; the unregistered export below
    // depends on this.
    exec(
        u"UPDATE query_results SET reg_status = 1, status_text = '未注册' WHERE domain <> 'b.com'"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(3));
    ASSERT_TRUE(waitForRows());
    selectRows(u"domain IN ('a.com', 'b.com')"_qs);

    // Given no extension, the export adds ".txt" to the file name and reports the full name. The
    // file holds one domain per line with no trailing newline.
    exportPath = dir.filePath(u"out/selected"_qs);
    chooseAction(2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return noticeText().startsWith(u"导出成功："_qs); }, kWaitMs));
    EXPECT_EQ(noticeText(), u"导出成功："_qs + exportPath + u".txt"_qs);
    EXPECT_EQ(fileBytes(exportPath + u".txt"_qs), "a.com\nb.com");

    // The selection is still a.com and b.com, but only a.com is marked, so only a.com is written.
    exportPath = dir.filePath(u"unregistered.txt"_qs);
    chooseAction(4);
    ASSERT_TRUE(waitForNotice(u"导出成功："_qs + exportPath));
    EXPECT_EQ(fileBytes(exportPath), "a.com");

    exportPath = dir.filePath(u"all.csv"_qs);
    QMenu* menu = openRowMenu(0);
    ASSERT_NE(menu, nullptr);
    trigger(menu, u"export_csv"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(exportPath); }, kWaitMs));
    // The CSV starts with the UTF-8 byte order mark, then the header, then quoted fields.
    EXPECT_TRUE(fileBytes(exportPath)
                    .startsWith("\xEF\xBB\xBF域名,后缀,注册状态,注册日期,注册商\n\"a.com\""));

    // A name at the file system's limit leaves no room for the new file beside the old one.
    exportPath = dir.filePath(QString(250, u'x') + u".txt"_qs);
    {
        QFile earlier(exportPath);
        // Seven bytes of earlier content that the failed export below must leave untouched.
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    }
    chooseAction(2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return noticeText().startsWith(u"导出失败: "_qs); }, kWaitMs));
    EXPECT_EQ(fileBytes(exportPath), "earlier");

    // An empty path fails as well. No new notice differs from the previous failure, so a fixed
    // wait replaces waiting for one.
    exportPath.clear();
    chooseAction(2);
    QTest::qWait(100);
    EXPECT_TRUE(noticeText().startsWith(u"导出失败: "_qs));
}

TEST_F(QueryCommandsTest, TheRowMenuCopiesDeletesAndRequeries) {
    add({u"a.com"_qs, u"b.com"_qs, u"c.com"_qs});
    exec(u"UPDATE query_results SET reg_status = 1, status_text = '未注册'"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(3));
    ASSERT_TRUE(waitForRows());

    QMenu* menu = openRowMenu(1);
    ASSERT_NE(menu, nullptr);
    QStringList keys;
    for (QAction* action : menu->actions())
        keys.append(action->objectName());
    // The menu's actions in order, identified by object name.
    EXPECT_EQ(keys,
              (QStringList{u"copy_cell"_qs, u"delete"_qs, u"delete_all"_qs, u"requery"_qs,
                           u"export_csv"_qs, u"export_txt"_qs, u"export_txt_unregistered"_qs}));
    trigger(menu, u"copy_cell"_qs);
    // The text of the cell the menu was opened on, which for row 1 here is its suffix.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"com"_qs);
    EXPECT_TRUE(waitForNotice(u"已复制到剪贴板"_qs));

    // Delete asks first, and the dialog names the one domain of the row.
    trigger(openRowMenu(0), u"delete"_qs);
    auto* text = dialog(u"deleteConfirmDialog"_qs)->findChild<QLabel*>(u"deleteConfirmText"_qs);
    EXPECT_EQ(text->text(), u"确定删除域名 a.com 吗？"_qs);
    answer(u"deleteConfirmDialog"_qs, u"deleteConfirmDelete"_qs);
    EXPECT_TRUE(waitForNotice(u"已删除 1 个域名"_qs));
    ASSERT_TRUE(waitForCounters(2));
    // Once a.com is gone, the remaining rows move up one place.
    EXPECT_EQ(shownText(0, QueryTableModel::DomainColumn), u"b.com"_qs);
    EXPECT_EQ(shownText(1, QueryTableModel::DomainColumn), u"c.com"_qs);

    // Filtering "未注册", a row that comes back registered leaves the view.
    auto* filter = child<QComboBox>(u"statusFilterCombo"_qs);
    filter->setCurrentIndex(filter->findText(u"未注册"_qs));
    ASSERT_TRUE(waitForCounters(2));
    ASSERT_TRUE(waitForRows());
    // The requery comes back registered, so under the unregistered filter b.com drops out of view
    // and the count falls to 1.
    trigger(openRowMenu(0), u"requery"_qs);
    ASSERT_TRUE(waitForCounters(1));
    EXPECT_EQ(shownText(0, QueryTableModel::DomainColumn), u"c.com"_qs);
    EXPECT_EQ(column(u"SELECT status_text FROM query_results WHERE domain = 'b.com'"_qs),
              QStringList{u"已注册"_qs});
}

TEST_F(QueryCommandsTest, CopyingIntoTheWatchListReplacesRowsOfTheSameDomain) {
    add({u"a.com"_qs, u"b.com"_qs, u"c.com"_qs, u"d.com"_qs});
    WatchListStore watchList(database);
    // b.com is already watched, yet copying a, b and c leaves three rows and a single added
    // signal.
    awaitTask(watchList.addRows({WatchInsertRow{u"b.com"_qs, u"com"_qs, {}}}));
    openScreen();
    ASSERT_TRUE(waitForCounters(4));
    selectRows(u"domain <> 'd.com'"_qs);
    chooseAction(3);
    EXPECT_TRUE(waitForNotice(u"已加入 3 个关注域名"_qs));
    EXPECT_EQ(watchListAdded, 1);
    EXPECT_EQ(column(u"SELECT domain FROM follow_domains ORDER BY domain"_qs),
              (QStringList{u"a.com"_qs, u"b.com"_qs, u"c.com"_qs}));
}

TEST_F(QueryCommandsTest, DeleteSelectedAsksThenDeletesOnlyWithinTheFilter) {
    add({u"a.com"_qs, u"b.com"_qs, u"c.com"_qs});
    exec(u"UPDATE query_results SET reg_status = 1 WHERE domain <> 'c.com'"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(3));
    auto* filter = child<QComboBox>(u"statusFilterCombo"_qs);
    // Only a.com and b.com are marked, so the filter shows two rows. The selected c.com lies
    // outside it.
    filter->setCurrentIndex(filter->findText(u"未注册"_qs));
    ASSERT_TRUE(waitForCounters(2));
    selectRows(u"domain IN ('a.com', 'c.com')"_qs);
    chooseAction(5);
    answer(u"deleteConfirmDialog"_qs, u"deleteConfirmCancel"_qs);
    // A cancel produces no notice to wait for, so a short fixed wait precedes the check.
    QTest::qWait(100);
    EXPECT_EQ(model()->total(), 2);

    chooseAction(5);
    answer(u"deleteConfirmDialog"_qs, u"deleteConfirmDelete"_qs);
    // Only a.com is both selected and inside the filter, so only it is deleted.
    EXPECT_TRUE(waitForNotice(u"已删除 1 个域名"_qs));
    ASSERT_TRUE(waitForCounters(1));
    EXPECT_EQ(column(u"SELECT domain FROM query_results ORDER BY domain"_qs),
              (QStringList{u"b.com"_qs, u"c.com"_qs}));
}

} // namespace kelvarn::screentest
