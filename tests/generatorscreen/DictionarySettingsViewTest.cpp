/*
 * Tests the dictionary settings screen from end to end: the paging helper that splits a word list
 * into pages of 2000, the rule for where a dragged row lands, and a fixture that places a live
 * DictionarySettingsView in the fixture window and drives it by object names. Each view test seeds
 * rows through a DictionaryStore on the workspace database, acts through buttons, actions and
 * dialogs, then reads the store back to check what was written. The view reloads asynchronously,
 * so every check after an action first waits for isLoading to clear. The sensitive-word filter and
 * the file-choice answer are process-wide, so TearDown resets both before the base fixture is torn
 * down.
 */
#include "ScreenFixture.h"

#include "generator/DictionaryListView.h"
#include "generator/DictionarySettingsView.h"
#include "generator/DictionaryStore.h"
#include "generator/DictionaryWordPages.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/Database.h"
#include "ui/FileChoiceDialog.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace kelvarn;

namespace {

// Builds w1..wcount, numbered from 1, so word n sits at index n-1; with pages of 2000, page 1 (the
// second page) starts at w2001.
QStringList numberedWords(int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("w") + QString::number(i));
    return words;
}

} // namespace

// 4500 words make pages of 2000, 2000 and 500, and an empty list still counts as one page. Merging
// x, y and z back over page 1 replaces its 2000 words with 3, split on newlines and commas and
// trimmed: 4500 - 2000 + 3 = 2503 words, so page 1 now holds 503.
TEST(DictionaryWordPages, PagesHold2000WordsAndAnEditedPageReplacesOnlyItsWords) {
    DictionaryWordPages empty;
    EXPECT_EQ(empty.pageCount(), 1);
    EXPECT_FALSE(empty.needsPaging());

    DictionaryWordPages pages(numberedWords(4500));
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.pagingLine(), QStringLiteral("第 1 / 3 页，共 4500 条"));
    pages.setPage(1);
    EXPECT_TRUE(pages.pageText().startsWith(QStringLiteral("w2001\n")));
    pages.mergeBack(QStringLiteral("x\ny, z"));
    EXPECT_EQ(pages.words().size(), 2503);
    EXPECT_EQ(pages.words().at(1999), QStringLiteral("w2000"));
    EXPECT_EQ(pages.words().mid(2000, 4),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
                           QStringLiteral("w4001")}));
    // The page index stays within the list, also when an emptied last page goes away.
    pages.setPage(7);
    // With 2503 words there are two pages, so asking for page 7 is held to the last one, index 1.
    EXPECT_EQ(pages.page(), 1);
    // Merging an empty text removes all 503 words of page 1, which leaves 2000 words on a single
    // page, so the index falls back to 0.
    pages.mergeBack(QString());
    EXPECT_EQ(pages.words().size(), 2000);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.page(), 0);
}

// The cases show the rule: when the drop point lies below the dragged row (insertAt > from), the
// target is insertAt - 1, because the row's own slot goes away; otherwise the target is insertAt.
// For example, from 1 with insertAt 3 gives 2, and from 3 with insertAt 0 gives 0.
TEST(DictionaryListView, ADropBelowTheDraggedRowCountsTheRowItself) {
    struct Case {
        int from, insertAt, to;
    };
    for (const Case& c :
         {Case{0, 4, 3}, Case{0, 1, 0}, Case{3, 0, 0}, Case{2, 2, 2}, Case{1, 3, 2}})
        EXPECT_EQ(DictionaryListView::targetIndex(c.from, c.insertAt), c.to)
            << c.from << " " << c.insertAt;
}

class DictionarySettingsViewTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A second handle on the same database, used to seed rows and to read back what the view
        // wrote.
        store = std::make_unique<DictionaryStore>(workspace.database());
        // Starts from an empty table, so the headings count only the rows a test adds.
        awaitTask(workspace.database()->run([](SqlConnection& connection) {
            connection.exec(QStringLiteral("DELETE FROM dictionaries"));
        }));
        SensitiveWordFilter::instance().setWords({QStringLiteral("bad")});
    }
    void TearDown() override {
        // Clears the file-choice answer so that a later test does not reuse this test's path.
        answerFileChoicesWith({});
        SensitiveWordFilter::instance().setWords({});
        ScreenFixture::TearDown();
    }

    DictionarySettingsView* openView() {
        auto* view = new DictionarySettingsView(workspace, window.get());
        // A widget takes only one layout, so any layout the fixture window already has is deleted
        // before the new one is installed.
        delete window->layout();
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(view);
        window->show();
        // The view loads its rows asynchronously; callers get it only after that first load has
        // finished.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }));
        return view;
    }
    bool reloaded(DictionarySettingsView* view) {
        // The short wait lets the reload started by the preceding action begin, so the wait below
        // does not pass on the old, already finished state.
        QTest::qWait(20);
        return QTest::qWaitFor([&] { return !view->isLoading(); });
    }
    void click(QWidget* scope, const QString& name) {
        auto* button = scope->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Group edit and delete are QActions reachable from the window, not buttons, so they are
    // triggered rather than clicked.
    void trigger(const QString& name) {
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        action->trigger();
    }
    // Marks a row as a system row with a direct UPDATE on the dictionaries table.
    void setSystem(qint64 id) {
        awaitTask(workspace.database()->run([id](SqlConnection& connection) {
            connection.exec(QStringLiteral("UPDATE dictionaries SET is_system = 1 WHERE id = ") +
                            QString::number(id));
        }));
    }
    // Dialogs open asynchronously; this waits for the named one and returns it, or null after the
    // timeout.
    QWidget* openDialog(const QString& name) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog(name) != nullptr; }));
        return dialog(name);
    }
    QLabel* label(QWidget* scope, const QString& name) { return scope->findChild<QLabel*>(name); }

    std::unique_ptr<DictionaryStore> store;
};

TEST_F(DictionarySettingsViewTest, GroupDialogRefusesEmptyAndSensitiveNamesThenSaves) {
    DictionarySettingsView* view = openView();
    EXPECT_EQ(label(view, QStringLiteral("dictionaryHeading"))->text(),
              QStringLiteral("字典 0 个字典，可拖动排序"));
    click(view, QStringLiteral("addGroup"));
    QWidget* groupDialog = openDialog(QStringLiteral("groupDialog"));
    auto* name = groupDialog->findChild<QLineEdit*>(QStringLiteral("groupName"));
    EXPECT_EQ(name->maxLength(), 20);
    // Saving with an empty name shows the inline error and leaves the dialog open.
    click(groupDialog, QStringLiteral("groupSave"));
    EXPECT_EQ(label(groupDialog, QStringLiteral("groupNameError"))->text(),
              QStringLiteral("字典分组名称不能为空"));
    QTest::keyClicks(name, QStringLiteral("my bad words"));
    // Any edit hides the previous error.
    EXPECT_FALSE(label(groupDialog, QStringLiteral("groupNameError"))->isVisible());
    // Return submits the name just like the save button does.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(label(groupDialog, QStringLiteral("groupNameError"))->text(),
              QStringLiteral("字典分组名称包含敏感词"));
    name->clear();
    // The surrounding spaces are trimmed on save, so the stored group is named words.
    QTest::keyClicks(name, QStringLiteral(" words "));
    click(groupDialog, QStringLiteral("groupSave"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog(QStringLiteral("groupDialog")) == nullptr; }));
    ASSERT_TRUE(reloaded(view));
    const QList<DictionaryRow> groups = awaitTask(store->listDictionaryGroups());
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].name, QStringLiteral("words"));
    // The group just saved becomes the selected one, and because it has no dictionaries the
    // placeholder is shown.
    EXPECT_EQ(view->selectedGroup(), groups[0].id);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("noDictionaries"))->isVisible());
}

TEST_F(DictionarySettingsViewTest, DictionaryDialogStoresTrimmedWordsAndDropsSensitiveOnes) {
    // Parent 0 makes a group row; dictionaries are added with the group's id as their parent.
    const qint64 group = awaitTask(store->addDictionaryRow(QStringLiteral("mine"), 0));
    DictionarySettingsView* view = openView();
    click(view, QStringLiteral("addDictionary"));
    QWidget* editor = openDialog(QStringLiteral("dictionaryDialog"));
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("dictionaryName"));
    auto* content = editor->findChild<QPlainTextEdit*>(QStringLiteral("dictionaryContent"));
    // An empty name is reported as a notice, whereas the sensitive name below is shown in the
    // inline error label.
    click(editor, QStringLiteral("dictionarySave"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("字典名称不能为空")));
    QTest::keyClicks(name, QStringLiteral("badname"));
    click(editor, QStringLiteral("dictionarySave"));
    EXPECT_EQ(label(editor, QStringLiteral("dictionaryNameError"))->text(),
              QStringLiteral("字典名称包含敏感词"));
    name->setText(QStringLiteral("letters"));
    click(editor, QStringLiteral("dictionarySave"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("字典内容不能为空")));
    // The words split on commas and newlines and are trimmed into a, b, c, badly.com and not.bad.
    // The expected content drops badly.com but keeps not.bad, and the save still goes through,
    // with a notice that words were filtered out.
    content->setPlainText(QStringLiteral("a, b\nc\nbadly.com\nnot.bad\n"));
    click(editor, QStringLiteral("dictionarySave"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("字段包含敏感词，系统已自动过滤")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog(QStringLiteral("dictionaryDialog")) == nullptr; }));
    ASSERT_TRUE(reloaded(view));
    const QList<DictionaryRow> rows = awaitTask(store->listGroupDictionaries(group));
    ASSERT_EQ(rows.size(), 1);
    const std::optional<DictionaryRow> saved = awaitTask(store->getDictionary(rows[0].id));
    // The words are stored joined by commas with no spaces, and contentNum is their count, 4.
    EXPECT_EQ(saved->content, QStringLiteral("a,b,c,not.bad"));
    EXPECT_EQ(saved->contentNum, 4);
    EXPECT_EQ(label(view, QStringLiteral("dictionaryHeading"))->text(),
              QStringLiteral("mine 1 个字典，可拖动排序"));
}

// Each system control must refuse with its own notice and open neither the editor nor the delete
// confirmation; at the end the system dictionary still exists.
TEST_F(DictionarySettingsViewTest, SystemRowsCanNeitherBeChangedNorDeleted) {
    const qint64 group = awaitTask(store->addDictionaryRow(QStringLiteral("系统字典"), 0));
    const qint64 dictionary =
        awaitTask(store->addDictionaryRow(QStringLiteral("1位字母"), group, QStringLiteral("a,b")));
    setSystem(group);
    setSystem(dictionary);
    DictionarySettingsView* view = openView();
    struct Case {
        QString control;
        bool isAction;
        QString notice;
    };
    // Dictionary controls are buttons named with the row id, while group controls are actions,
    // hence isAction.
    const Case cases[] = {
        {QStringLiteral("addDictionary"), false, QStringLiteral("默认字典分组无法添加字典")},
        {QStringLiteral("editDictionary_") + QString::number(dictionary), false,
         QStringLiteral("默认字典无法修改")},
        {QStringLiteral("deleteDictionary_") + QString::number(dictionary), false,
         QStringLiteral("默认字典无法删除")},
        {QStringLiteral("editGroup_") + QString::number(group), true,
         QStringLiteral("默认字典分组无法修改")},
        {QStringLiteral("deleteGroup_") + QString::number(group), true,
         QStringLiteral("默认字典分组无法删除")},
    };
    for (const Case& c : cases) {
        if (c.isAction)
            trigger(c.control);
        else
            click(view, c.control);
        EXPECT_TRUE(waitForNotice(c.notice)) << c.control.toStdString();
        EXPECT_EQ(dialog(QStringLiteral("dictionaryDialog")), nullptr);
        EXPECT_EQ(dialog(QStringLiteral("deleteConfirmDialog")), nullptr);
    }
    EXPECT_EQ(awaitTask(store->listGroupDictionaries(group)).size(), 1);
}

// 100000 words load as 50 pages of 2000, one word per line, so the editor holds 2000 blocks.
// Replacing the second page (w2001..w4000) with a single word saves 100000 - 2000 + 1 = 98001
// words, with the new word at index 2000, between w2000 and w4001.
TEST_F(DictionarySettingsViewTest, AHundredThousandWordDictionaryIsEditedPageByPage) {
    const qint64 group = awaitTask(store->addDictionaryRow(QStringLiteral("big"), 0));
    const qint64 id = awaitTask(
        store->addDictionaryRow(QStringLiteral("many"), group, numberedWords(100000).join(u',')));
    DictionarySettingsView* view = openView();
    click(view, QStringLiteral("editDictionary_") + QString::number(id));
    QWidget* editor = openDialog(QStringLiteral("dictionaryDialog"));
    auto* content = editor->findChild<QPlainTextEdit*>(QStringLiteral("dictionaryContent"));
    auto* paging = editor->findChild<QWidget*>(QStringLiteral("dictionaryPaging"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paging->isVisible(); }));
    EXPECT_EQ(content->blockCount(), 2000);
    EXPECT_TRUE(paging->findChild<QLabel*>()->text() ==
                QStringLiteral("第 1 / 50 页，共 100000 条"));
    // On the first page, the previous-page control is disabled.
    EXPECT_FALSE(
        editor->findChild<QWidget*>(QStringLiteral("dictionaryPreviousPage"))->isEnabled());
    click(editor, QStringLiteral("dictionaryNextPage"));
    EXPECT_TRUE(content->toPlainText().startsWith(QStringLiteral("w2001\n")));
    content->setPlainText(QStringLiteral("edited"));
    click(editor, QStringLiteral("dictionarySave"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog(QStringLiteral("dictionaryDialog")) == nullptr; }));
    ASSERT_TRUE(reloaded(view));
    const std::optional<DictionaryRow> saved = awaitTask(store->getDictionary(id));
    EXPECT_EQ(saved->contentNum, 98001);
    const QStringList words = saved->content.split(u',');
    EXPECT_EQ(words.at(1999), QStringLiteral("w2000"));
    EXPECT_EQ(words.at(2000), QStringLiteral("edited"));
    EXPECT_EQ(words.at(2001), QStringLiteral("w4001"));
}

// Four dictionaries, d0..d3, in one group, each with the content x,y.
TEST_F(DictionarySettingsViewTest, DeleteMoveAndExport) {
    const qint64 group = awaitTask(store->addDictionaryRow(QStringLiteral("g"), 0));
    QList<qint64> ids;
    for (const char* name : {"d0", "d1", "d2", "d3"})
        ids.append(awaitTask(
            store->addDictionaryRow(QString::fromLatin1(name), group, QStringLiteral("x,y"))));
    DictionarySettingsView* view = openView();
    auto* list = view->findChild<DictionaryListView*>(QStringLiteral("dictionaryList"));
    ASSERT_EQ(list->count(), 4);

    list->setCurrentRow(0);
    // moveRequested carries the target index, not the drop point. d0 goes from 0 to 3, and every
    // sort value is renumbered 0..3 in the new order.
    Q_EMIT list->moveRequested(0, 3);
    ASSERT_TRUE(waitForNotice(QStringLiteral("设置成功")));
    ASSERT_TRUE(reloaded(view));
    QStringList order;
    for (const DictionaryRow& row : awaitTask(store->listGroupDictionaries(group)))
        order.append(row.name + u':' + QString::number(row.sort));
    EXPECT_EQ(order, (QStringList{QStringLiteral("d1:0"), QStringLiteral("d2:1"),
                                  QStringLiteral("d3:2"), QStringLiteral("d0:3")}));

    // The suggested file name is the dictionary name plus .txt, and the written file holds the
    // stored content unchanged.
    const QString path = dir.filePath(QStringLiteral("d1.txt"));
    answerFileChoicesWith([path](const FileChoice& choice) {
        EXPECT_EQ(choice.suggestedName, QStringLiteral("d1.txt"));
        return std::optional(path);
    });
    click(view, QStringLiteral("exportDictionary_") + QString::number(ids[1]));
    ASSERT_TRUE(waitForNotice(QStringLiteral("导出成功：") + path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("x,y"));

    // A dialog naming the group confirms the delete, and the group's dictionaries go with it;
    // afterwards no group is selected.
    trigger(QStringLiteral("deleteGroup_") + QString::number(group));
    QWidget* confirm = openDialog(QStringLiteral("deleteConfirmDialog"));
    EXPECT_EQ(label(confirm, QStringLiteral("deleteConfirmTitle"))->text(),
              QStringLiteral("确定要删除分组【g】吗？"));
    click(confirm, QStringLiteral("deleteConfirmDelete"));
    // The delete lands asynchronously, so the store is polled until the groups are gone.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return awaitTask(store->listDictionaryGroups()).isEmpty(); }));
    EXPECT_TRUE(awaitTask(store->listGroupDictionaries(group)).isEmpty());
    ASSERT_TRUE(reloaded(view));
    EXPECT_FALSE(view->selectedGroup());
}
