/*
 * Checks prefix generation against a temporary workspace. generatePrefixes pairs the left and
 * right word boxes, stores the results through a PrefixStore, reports each step through the
 * GenerationControl callbacks, and records the stored count in the workspace settings. The fixture
 * builds one store over the workspace database and collects every status as "status | detail"
 * text, so a test can compare the exact sequence of steps. Cases within a test reuse the same
 * store, and each run clears what the previous one stored. Further tests cover stopping mid-run,
 * writing prefixes to a file and into the history, and choosing the prefixes the query list gets.
 */
#include "generator/PrefixGeneration.h"
#include "generator/PrefixStore.h"
#include "generator/QueryPrefixes.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class PrefixGenerationTest : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        store.emplace(workspace.database());
        // A status without detail is kept bare, so the list reads like "准备生成..." or "后台生成前缀中 | 4 /
        // 4".
        control.onStatus = [this](const GenerationStatus& status) {
            statuses.append(status.status +
                            (status.detail.isEmpty() ? QString() : u" | "_qs + status.detail));
        };
    }
    void TearDown() override {
        store.reset();
        TemporaryWorkspace::TearDown();
    }

    QStringList stored() { return awaitTask(store->read(1'000'000, 0)); }
    // Runs a one-column query on the database and collects column 0 of each row as text, so a
    // COUNT(*) comes back as "12000".
    QStringList column(const QString& sql) {
        return awaitTask(workspace.database()->run([sql](SqlConnection& c) {
            SqlStatement statement = c.prepare(sql);
            QStringList values;
            while (statement.step())
                values.append(statement.text(0));
            return values;
        }));
    }
    QString setting(const QString& key) { return awaitTask(workspace.getSetting(key)); }

    std::optional<PrefixStore> store;
    GenerationControl control;
    QStringList statuses;
};

struct GenerationCase {
    const char* what;
    QString left;
    QString right;
    QStringList expected;
};

TEST_F(PrefixGenerationTest, ProducesEveryPairInBoxOrder) {
    const std::vector<GenerationCase> cases{
        {"left by right",
         u"ai\r\ngo\n"_qs,
         u"cloud\n\nhub"_qs,
         {u"aicloud"_qs, u"aihub"_qs, u"gocloud"_qs, u"gohub"_qs}},
        {"right alone", {}, u"a\nb"_qs, {u"a"_qs, u"b"_qs}},
        {"left alone", u"a\n b \na"_qs, u" \n"_qs, {u"a"_qs, u"b"_qs}},
        {"addresses in normal form", u"HTTPS://Foo/path\nfoo"_qs, {}, {u"foo"_qs}},
        {"pairs made twice are stored once",
         u"a\nab"_qs,
         u"bc\nc"_qs,
         {u"abc"_qs, u"ac"_qs, u"abbc"_qs}},
    };
    // The cases share the store, and each run replaces the previous run's prefixes.
    for (const GenerationCase& c : cases) {
        const GenerationOutcome outcome =
            awaitTask(generatePrefixes(*store, c.left, c.right, control));
        EXPECT_FALSE(outcome.emptyInput || outcome.stopped) << c.what;
        EXPECT_EQ(outcome.count, c.expected.size()) << c.what;
        EXPECT_THAT(stored(), ElementsAreArray(c.expected)) << c.what;
        // The count is saved as a text setting.
        EXPECT_EQ(setting(u"generated_prefixes_count"_qs), QString::number(c.expected.size()))
            << c.what;
    }
}

TEST_F(PrefixGenerationTest, ReportsEachStepAndSendsASample) {
    QString sample;
    control.onSample = [&sample](const QString& text) {
        sample = text;
    };
    awaitTask(generatePrefixes(*store, u"a\nb"_qs, u"x\ny"_qs, control));
    // The estimate (2 × 2) is reported before the old rows are cleared, then progress as done /
    // total, then completion. With only four prefixes, the sample holds all of them, joined by
    // commas.
    EXPECT_THAT(statuses, ElementsAre(u"准备生成..."_qs, u"正在生成前缀 | 约 4 条前缀"_qs,
                                      u"正在清空旧数据"_qs, u"后台生成前缀中 | 4 / 4"_qs,
                                      u"生成完成，共 4 条前缀"_qs));
    EXPECT_EQ(sample, u"ax,ay,bx,by"_qs);
}

TEST_F(PrefixGenerationTest, EmptyBoxesAndSensitiveWordsStoreNothing) {
    awaitTask(store->store({u"old"_qs}));
    // An empty request returns emptyInput before anything is cleared.
    const GenerationOutcome empty = awaitTask(generatePrefixes(*store, u" \n"_qs, {}, control));
    EXPECT_TRUE(empty.emptyInput);
    EXPECT_THAT(stored(), ElementsAre(u"old"_qs)); // nothing cleared for an empty request

    // Every pairing of "bad" or "xbad" with 1 or 2 contains "bad", so all four are filtered. The
    // run still reports completion, with 0.
    control.isSensitive = [](QStringView text) {
        return text.contains(u"bad");
    };
    const GenerationOutcome filtered =
        awaitTask(generatePrefixes(*store, u"bad\nxbad"_qs, u"1\n2"_qs, control));
    EXPECT_EQ(filtered.filtered, 4);
    EXPECT_EQ(filtered.count, 0);
    EXPECT_EQ(statuses.last(), u"生成完成，共 0 条前缀"_qs);
    // The old row is gone too, because the filtered run cleared it before generating.
    EXPECT_TRUE(stored().isEmpty());
}

// Stopping keeps the batches already stored and drops the one being filled.
TEST_F(PrefixGenerationTest, StoppingKeepsTheStoredBatches) {
    QStringList left;
    for (int i = 0; i < 250; ++i)
        left.append(QStringLiteral("w%1").arg(i));
    QStringList right;
    for (int i = 0; i < 100; ++i)
        right.append(QStringLiteral("r%1").arg(i));
    // The stop is requested once a progress status has been seen, that is after the first batch is
    // stored. 250 × 100 = 25,000 candidates exceed one batch of 10,000, so exactly one batch is
    // kept.
    control.onRowsChanged = [this] {
        if (statuses.last().startsWith(u"后台生成前缀中"))
            control.stopRequested = true;
    };
    const GenerationOutcome outcome =
        awaitTask(generatePrefixes(*store, left.join(u'\n'), right.join(u'\n'), control));
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.count, 10000);
    EXPECT_EQ(statuses.last(), u"已停止，保留 10000 条前缀"_qs);
}

TEST_F(PrefixGenerationTest, StoredPrefixesGoToAFileAndIntoTheHistory) {
    QStringList many;
    for (int i = 0; i < 12'000; ++i)
        many.append(QStringLiteral("p%1").arg(i));
    awaitTask(store->store(many + QStringList{u" P1 "_qs, u"http://"_qs}));
    EXPECT_EQ(awaitTask(store->count()), 12'000);

    const QString path = dir.filePath(u"out/prefixes.txt"_qs);
    // The file holds the prefixes in stored order, joined by newlines with no trailing one, inside
    // a newly created out folder.
    EXPECT_EQ(awaitTask(store->writePrefixesFile(path)), 12'000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), many.join(u'\n').toUtf8());

    // The boxes are saved as a JSON setting, and the stored prefixes are copied into
    // history_prefixes.
    awaitTask(store->rememberLastBatch(u"left\nwords"_qs, u"right"_qs));
    EXPECT_EQ(setting(u"history_dicts_cache"_qs),
              u"{\"leftWords\":\"left\\nwords\",\"rightWords\":\"right\"}"_qs);
    EXPECT_EQ(column(u"SELECT prefix FROM history_prefixes ORDER BY id"_qs), many);

    // clear sets the count setting to "0". Remembering after a clear adds nothing, so the history
    // keeps its 12,000 rows.
    awaitTask(store->clear());
    EXPECT_EQ(setting(u"generated_prefixes_count"_qs), u"0"_qs);
    awaitTask(store->rememberLastBatch({}, {}));
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM history_prefixes"_qs),
              QStringList{u"12000"_qs}); // kept without new prefixes
}

// Before an add to the query list: the generated prefixes when there are some, else the direct
// ones (imported before pasted), which replace the stored prefixes only when any remain.
TEST_F(PrefixGenerationTest, TheQueryListGetsGeneratedOrDirectPrefixes) {
    // generated sets up a status as left by an earlier generation, ready is the expected return
    // value, and stored is what the store should hold afterwards.
    struct Case {
        const char* what;
        bool generated;
        QStringList imported;
        QString pasted;
        bool ready;
        QStringList stored;
    };
    const std::vector<Case> cases{
        {"generated prefixes are kept", true, {u"new"_qs}, u"x"_qs, true, {u"old"_qs}},
        {"imported before pasted, sensitive and empty ones dropped",
         false,
         {u"bad1"_qs, u"HTTP://Keep/x"_qs, u"/"_qs},
         u"pasted"_qs,
         true,
         {u"keep"_qs}},
        {"pasted words once each", false, {}, u"p\n p \r\nq\n"_qs, true, {u"p"_qs, u"q"_qs}},
        {"none left keeps the stored ones", false, {u"xbad"_qs}, u"p"_qs, false, {u"old"_qs}},
        {"nothing typed", false, {}, u" \n"_qs, false, {u"old"_qs}},
    };
    const auto isSensitive = [](QStringView text) {
        return text.contains(u"bad");
    };
    // Each case starts from a store holding only "old".
    for (const Case& c : cases) {
        awaitTask(store->clear());
        awaitTask(store->store({u"old"_qs}));
        GenerationStatus status;
        status.hasGenerated = c.generated;
        status.count = c.generated ? 1 : 0;
        // Once generation has produced prefixes, the stored ones are used untouched. Otherwise
        // imported prefixes are used, or pasted words if none were imported, each normalized, kept
        // once and dropped if sensitive. If none remain, the result is false and "old" stays.
        EXPECT_EQ(
            awaitTask(ensurePrefixesForQuery(*store, status, c.imported, c.pasted, isSensitive)),
            c.ready)
            << c.what;
        EXPECT_EQ(stored(), c.stored) << c.what;
        // When direct prefixes replace the stored ones, the status is updated to show them as
        // generated, with their count.
        if (c.ready && !c.generated) {
            EXPECT_TRUE(status.hasGenerated) << c.what;
            EXPECT_EQ(status.count, c.stored.size()) << c.what;
        }
    }
}

} // namespace
