/*
 * Tests how the generator page's saved state and its page history are read back from a workspace
 * database. The fixture points the app data folder at a temporary directory, opens one workspace
 * and saves two configured suffixes, .com and .net, before each test. restore() writes raw text
 * under the "generator_state" setting and then restores it over a default GeneratorState, so each
 * test controls exactly what was stored. TearDown reinstalls the built-in lookup tables, because
 * saving suffix settings installs tables of its own that would otherwise leak into later tests.
 */
#include "lookup/LookupTables.h"
#include "storage/AppDataDir.h"
#include "storage/GeneratorPageHistory.h"
#include "storage/GeneratorState.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

struct PageStateTest : testing::Test {
    QTemporaryDir dir;
    WorkspaceDatabase workspace{QStringLiteral("8"),
                                QStringLiteral("1f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b")};
    void SetUp() override {
        setAppDataDirOverride(dir.path());
        awaitTask(workspace.open());
        awaitTask(
            saveSuffixSettings(workspace, {{QStringLiteral(".com"), {}, {}, true, true, true, 0},
                                           {QStringLiteral(".net"), {}, {}, true, true, true, 1}}));
    }
    void TearDown() override {
        awaitTask(workspace.close());
        LookupTables::install(LookupTables::builtIn());
        setAppDataDirOverride({});
    }
    GeneratorState restore(const QString& stored) {
        awaitTask(workspace.setSetting(QStringLiteral("generator_state"), stored));
        return awaitTask(restoreGeneratorState(workspace, GeneratorState{}));
    }
};

// Only configured suffixes with a true boolean survive: .gone is not configured and is dropped,
// .net holds the string "yes" and so comes back unticked, and an empty queryTabValue falls back to
// "whois".
TEST_F(PageStateTest, StoredStateAppliesOnlyWhereItFits) {
    const GeneratorState restored = restore(QStringLiteral(
        R"({"suffixes":{".com":true,".gone":true,".net":"yes"},"whoisFields":["regDate"],"queryTabValue":""})"));
    const QMap<QString, bool> ticks{{QStringLiteral(".com"), true},
                                    {QStringLiteral(".net"), false}};
    EXPECT_EQ(restored.suffixes, ticks);
    EXPECT_EQ(restored.whoisFields, QStringList{QStringLiteral("regDate")});
    EXPECT_EQ(restored.queryTabValue, QStringLiteral("whois"));
}

// Empty text, a JSON array and broken JSON all count as unreadable; every configured suffix is
// then present, in key order, and unticked.
TEST_F(PageStateTest, UnreadableStateLeavesEveryConfiguredSuffixUnticked) {
    for (const char* stored : {"", "[1,2]", "{broken"}) {
        const GeneratorState restored = restore(QString::fromUtf8(stored));
        EXPECT_EQ(restored.suffixes.keys(),
                  (QStringList{QStringLiteral(".com"), QStringLiteral(".net")}))
            << stored;
        EXPECT_FALSE(restored.suffixes.value(QStringLiteral(".com"))) << stored;
    }
}

// The older customSuffixes text uses full-width separators; "abc" is added once and ticked, while
// "net" is already configured and stays unticked, so the stored settings grow from two to three.
TEST_F(PageStateTest, CustomSuffixesOfEarlierVersionsBecomeConfiguredAndTicked) {
    const GeneratorState restored = restore(
        QStringLiteral(R"({"customSuffixes":"net；abc，abc","queryTabValue":"deleteTime"})"));
    EXPECT_TRUE(restored.suffixes.value(QStringLiteral(".abc")));
    EXPECT_FALSE(restored.suffixes.value(QStringLiteral(".net")));
    EXPECT_EQ(restored.queryTabValue, QStringLiteral("deleteTime"));
    EXPECT_EQ(awaitTask(loadSuffixSettings(workspace)).size(), 3);

    // Saving and restoring again must give an equal state, so the carried-over suffix survives the
    // round trip.
    awaitTask(saveGeneratorState(workspace, restored));
    EXPECT_EQ(restore(awaitTask(workspace.getSetting(QStringLiteral("generator_state")))),
              restored);
}

TEST_F(PageStateTest, PageHistoryRestoresOnlyTheBoxesThatWereStored) {
    GeneratorPageHistory history;
    history.leftWords = QStringLiteral("a\nb");
    history.customSuffixes = QStringLiteral(".xyz");
    awaitTask(saveGeneratorPageHistory(workspace, history));
    const RestoredPageHistory restored = awaitTask(loadGeneratorPageHistory(workspace));
    EXPECT_EQ(restored.leftWords, QStringLiteral("a\nb"));
    // rightWords was never set, yet it comes back holding an empty string rather than no value;
    // only decoding text that lacks a member leaves it unset.
    EXPECT_EQ(restored.rightWords, QString());
    EXPECT_EQ(restored.customSuffixes, QStringLiteral(".xyz"));

    const RestoredPageHistory partial =
        decodeGeneratorPageHistory(QStringLiteral(R"({"rightWords":"r"})"));
    EXPECT_FALSE(partial.leftWords.has_value());
    EXPECT_EQ(partial.rightWords, QStringLiteral("r"));
    EXPECT_FALSE(decodeGeneratorPageHistory(QStringLiteral("not json")).rightWords.has_value());
}

} // namespace
