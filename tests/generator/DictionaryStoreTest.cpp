/*
 * Exercises the dictionary store against a temporary workspace database, plus the save rules that
 * decide what a dictionary add keeps. The fixture empties the dictionaries table once the
 * workspace is set up. It then builds the store with a clock that returns the fixture's now field,
 * so a test moves time by adding to now and can compare create and update stamps exactly. Groups
 * are rows with pid 0, and dictionaries point at their group through pid. The tests cover word
 * counting, sort order, deleting a group with its children, renumbering after a move, and the
 * notice, name error and content the save check yields.
 */
#include "generator/DictionaryStore.h"
#include "generator/DictionarySaveRules.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;

namespace {

class DictionaryStoreTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        // The seeded system rows are left out, so each test sees only its own rows.
        awaitTask(workspace.database()->run(
            [](SqlConnection& c) { c.exec(QStringLiteral("DELETE FROM dictionaries")); }));
        // The clock lambda reads now through this, so raising now between calls changes the stamps
        // the store writes. The store lives in an optional so it can be built after the table is
        // emptied.
        store.emplace(workspace.database(), [this] { return now; });
    }
    void TearDown() override {
        // The store is destroyed before the base teardown removes the workspace and its database.
        store.reset();
        TemporaryWorkspace::TearDown();
    }

    QStringList namesOf(const QList<DictionaryRow>& rows) {
        QStringList names;
        for (const DictionaryRow& row : rows)
            names.append(row.name);
        return names;
    }

    std::optional<DictionaryStore> store;
    qint64 now = 1'700'000'000;
};

TEST(DictionaryWords, SplitAtLineBreaksAndCommas) {
    // Line breaks and commas both split words, each piece is trimmed, and empty pieces are
    // dropped: "a, b\r\nc,,\n\n d ," gives a, b, c, d.
    EXPECT_THAT(dictionaryWords(u"a, b\r\nc,,\n\n d ,"_qs),
                ElementsAre(u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs));
    // Text made only of separators and spaces yields no words at all.
    EXPECT_TRUE(dictionaryWords(u" ,\n"_qs).isEmpty());
}

TEST_F(DictionaryStoreTest, GroupsHoldDictionariesInTheirOrder) {
    const qint64 group = awaitTask(store->addDictionaryRow(u"我的"_qs, 0));
    // The line break separates like a comma, so "apple,pear\nfig" counts 3 words; the content
    // itself is kept as given, newline included.
    const qint64 first =
        awaitTask(store->addDictionaryRow(u"水果"_qs, group, u"apple,pear\nfig"_qs));
    // Raised before the second add, so only the first row's createTime equals the starting value.
    now += 60;
    const qint64 second = awaitTask(store->addDictionaryRow(u"颜色"_qs, group, u"red"_qs));

    const std::optional<DictionaryRow> fruit = awaitTask(store->getDictionary(first));
    ASSERT_TRUE(fruit);
    EXPECT_EQ(fruit->contentNum, 3);
    EXPECT_EQ(fruit->createTime, 1'700'000'000);
    EXPECT_FALSE(fruit->isSystem);
    // listGroupDictionaries returns rows without their content, whereas dictionaryTree returns it.
    EXPECT_TRUE(awaitTask(store->listGroupDictionaries(group))
                    .first()
                    .content.isEmpty()); // listed without words

    // Only sort is changed. At -1, 颜色 comes before 水果, and both the group list and the tree follow
    // sort.
    awaitTask(store->updateDictionaryRow(second, {.sort = -1}));
    EXPECT_THAT(namesOf(awaitTask(store->listGroupDictionaries(group))),
                ElementsAre(u"颜色"_qs, u"水果"_qs));

    const QList<DictionaryGroup> tree = awaitTask(store->dictionaryTree());
    ASSERT_EQ(tree.size(), 1);
    EXPECT_EQ(tree.first().name, u"我的"_qs);
    EXPECT_THAT(namesOf(tree.first().children), ElementsAre(u"颜色"_qs, u"水果"_qs));
    EXPECT_EQ(tree.first().children.last().content, u"apple,pear\nfig"_qs);
}

TEST_F(DictionaryStoreTest, UpdatingContentCountsItAgainAndStampsTheTime) {
    const qint64 group = awaitTask(store->addDictionaryRow(u"g"_qs, 0));
    const qint64 id = awaitTask(store->addDictionaryRow(u"d"_qs, group, u"a"_qs));
    now += 100;
    // Only the named fields change: the new content is recounted to 3 and updateTime takes the
    // clock, while createTime and pid keep their values.
    awaitTask(store->updateDictionaryRow(id, {.name = u"e"_qs, .content = u"a,b,c"_qs}));
    const DictionaryRow row = *awaitTask(store->getDictionary(id));
    EXPECT_EQ(row.name, u"e"_qs);
    EXPECT_EQ(row.contentNum, 3);
    EXPECT_EQ(row.updateTime, 1'700'000'100);
    EXPECT_EQ(row.createTime, 1'700'000'000);
    EXPECT_EQ(row.pid, group);
}

TEST_F(DictionaryStoreTest, DeletingAGroupDeletesItsDictionaries) {
    const qint64 kept = awaitTask(store->addDictionaryRow(u"kept"_qs, 0));
    awaitTask(store->addDictionaryRow(u"stays"_qs, kept, u"x"_qs));
    const qint64 gone = awaitTask(store->addDictionaryRow(u"gone"_qs, 0));
    const qint64 child = awaitTask(store->addDictionaryRow(u"child"_qs, gone, u"y"_qs));
    // Deleting a group removes its dictionaries with it; the other group and its dictionary stay.
    awaitTask(store->deleteDictionaryRow(gone));
    EXPECT_THAT(namesOf(awaitTask(store->listDictionaryGroups())), ElementsAre(u"kept"_qs));
    EXPECT_FALSE(awaitTask(store->getDictionary(child)));
    EXPECT_THAT(namesOf(awaitTask(store->listGroupDictionaries(kept))), ElementsAre(u"stays"_qs));
}

TEST_F(DictionaryStoreTest, MovingARowRenumbersTheList) {
    const qint64 group = awaitTask(store->addDictionaryRow(u"g"_qs, 0));
    QList<qint64> ids;
    for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs})
        ids.append(awaitTask(store->addDictionaryRow(name, group, u"w"_qs)));
    // Moving index 0 to index 3 in a list of four puts a last, and the sort values are rewritten
    // as 0 to 3 in the new order.
    awaitTask(store->moveRow(ids, 0, 3));
    const QList<DictionaryRow> rows = awaitTask(store->listGroupDictionaries(group));
    EXPECT_THAT(namesOf(rows), ElementsAre(u"b"_qs, u"c"_qs, u"d"_qs, u"a"_qs));
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).sort, i);
}

TEST(DictionarySaveRules, DecideWhatIsSaved) {
    // Any text containing "bad" counts as sensitive in these cases.
    const SensitiveCheck sensitive = [](QStringView text) {
        return text.contains(u"bad");
    };
    struct Case {
        const char* what;
        QString name;
        bool systemGroup;
        QStringList words;
        QString notice;
        QString nameError;
        QString content;
        bool canSave;
    };
    // The sensitive-word notice still lets the save go ahead, while the empty-name, system-group
    // and no-words notices and a name error block it. Only the part before the first dot is
    // checked, so bad.com and xbadx are dropped while ok.bad is kept.
    const std::vector<Case> cases{
        {"words joined with commas",
         u" 水果 "_qs,
         false,
         {u"a"_qs, u" b "_qs, u"c"_qs},
         {},
         {},
         u"a,b,c"_qs,
         true},
        {"empty name", u"  "_qs, false, {u"a"_qs}, u"字典名称不能为空"_qs, {}, {}, false},
        {"system group", u"n"_qs, true, {u"a"_qs}, u"默认字典分组无法添加字典"_qs, {}, {}, false},
        {"sensitive name", u"my bad"_qs, false, {u"a"_qs}, {}, u"字典名称包含敏感词"_qs, {}, false},
        {"no words", u"n"_qs, false, {}, u"字典内容不能为空"_qs, {}, {}, false},
        {"a sensitive first label is dropped, a later one is not",
         u"n"_qs,
         false,
         {u"bad.com"_qs, u"ok.bad"_qs, u"xbadx"_qs},
         u"字段包含敏感词，系统已自动过滤"_qs,
         {},
         u"ok.bad"_qs,
         true},
        {"every word dropped saves an empty dictionary",
         u"n"_qs,
         false,
         {u"bad"_qs},
         u"字段包含敏感词，系统已自动过滤"_qs,
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        const DictionarySaveCheck check =
            checkDictionarySave(c.name, c.systemGroup, c.words, sensitive);
        EXPECT_EQ(check.notice, c.notice) << c.what;
        EXPECT_EQ(check.nameError, c.nameError) << c.what;
        EXPECT_EQ(check.content, c.content) << c.what;
        EXPECT_EQ(check.canSave(), c.canSave) << c.what;
    }
    // Group names have their own messages: a blank or sensitive name gets its message, any other
    // name an empty string.
    EXPECT_EQ(groupNameError(u" "_qs, sensitive), u"字典分组名称不能为空"_qs);
    EXPECT_EQ(groupNameError(u"badgroup"_qs, sensitive), u"字典分组名称包含敏感词"_qs);
    EXPECT_TRUE(groupNameError(u"好"_qs, sensitive).isEmpty());
}

} // namespace
