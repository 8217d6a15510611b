/*
 * Tests suffix settings in two layers: pure functions that build the default table, normalize
 * suffixes, decode and encode stored JSON, prepare a list for saving, validate and apply editor
 * changes and parse custom suffix text, and then the workspace store functions that also install
 * the lookup tables. The helpers build custom records, extract suffix lists and supply a
 * sensitive-word check, so each case reads as data. SuffixStoreTest opens a workspace in a
 * temporary app data folder and reinstalls the built-in tables afterwards, because saving replaces
 * the installed ones.
 */
#include "storage/SuffixSettings.h"
#include "lookup/LookupTables.h"
#include "storage/AppDataDir.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Builds a record that is neither a default nor common, with the given suffix, sort and whois
// server.
SuffixSetting custom(const char* suffix, int sort = 0, const char* whois = "") {
    return {QString::fromUtf8(suffix), QString::fromUtf8(whois), {}, true, false, false, sort};
}

QStringList suffixesOf(const QList<SuffixSetting>& settings) {
    QStringList suffixes;
    for (const SuffixSetting& setting : settings)
        suffixes << setting.suffix;
    return suffixes;
}

// A sensitive-word check that rejects no label.
bool noSensitiveWords(QStringView) {
    return false;
}

// The default table has 89 records, 9 common and 41 disabled; each record's sort equals its index,
// .com comes first with a non-empty rdapUrl, and .中国 is enabled.
TEST(SuffixSettings, DefaultTableFollowsTheBuiltInServers) {
    const auto defaults = defaultSuffixSettings();
    ASSERT_EQ(defaults.size(), 89);
    EXPECT_EQ(std::count_if(defaults.begin(), defaults.end(), [](auto& s) { return s.isCommon; }),
              9);
    EXPECT_EQ(std::count_if(defaults.begin(), defaults.end(), [](auto& s) { return !s.enabled; }),
              41);
    EXPECT_EQ(defaults.first().suffix, QStringLiteral(".com"));
    EXPECT_FALSE(defaults.first().rdapUrl.isEmpty());
    for (int i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(defaults[i].sort, i);
        EXPECT_TRUE(defaults[i].isDefault);
    }
    const auto china = std::find_if(defaults.begin(), defaults.end(),
                                    [](auto& s) { return s.suffix == QStringLiteral(".中国"); });
    ASSERT_NE(china, defaults.end());
    EXPECT_TRUE(china->enabled);
}

// Normalizing trims, lowercases and adds one leading dot; blank input becomes empty, a lone dot
// stays as it is, and non-ASCII labels are kept.
TEST(SuffixSettings, NormalForm) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},        {"  ", ""},
                                                         {"COM", ".com"}, {" .Com.CN ", ".com.cn"},
                                                         {".", "."},      {"中国", ".中国"}};
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normalizeSuffix(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

// Any unusable text gives the full 89 defaults, including a wrongly typed member, a blank suffix
// and even an empty array.
TEST(SuffixSettings, UnusableStoredTextFallsBackToTheDefaults) {
    for (const char* stored :
         {"", "not json", "{}", "[1]", "[{\"suffix\":1}]",
          "[{\"suffix\":\".a\",\"enabled\":\"yes\"}]", "[{\"suffix\":\"  \"}]", "[]"})
        EXPECT_EQ(decodeSuffixSettings(QString::fromUtf8(stored)).size(), 89) << stored;
}

// The record without a suffix is dropped, the others are normalized and trimmed and take defaults
// for missing members, and sorting by sort puts "a" (1) before "B" (2).
TEST(SuffixSettings, StoredRecordsTakeDefaultsForMissingMembersAndSortBySort) {
    const auto settings = decodeSuffixSettings(QStringLiteral(
        R"([{"suffix":" B ","sort":2},{"suffix":"a","whoisServer":" w.a ","isCommon":true,"sort":1},{"sort":0}])"));
    ASSERT_EQ(settings.size(), 2);
    EXPECT_EQ(
        settings[0],
        (SuffixSetting{QStringLiteral(".a"), QStringLiteral("w.a"), {}, true, false, true, 1}));
    EXPECT_EQ(settings[1], (SuffixSetting{QStringLiteral(".b"), {}, {}, true, false, false, 2}));
    EXPECT_EQ(decodeSuffixSettings(encodeSuffixSettings(settings)), settings);
}

// A later duplicate wins and takes the place of its later occurrence: .com at index 3 replaces the
// one at index 0, so the order is .net, .com, .org, with whois "second" and sort 3, the index of
// that occurrence; the blank suffix is dropped.
TEST(SuffixSettings, SavingKeepsOneRecordPerSuffixWithTheLaterValues) {
    const auto saved =
        suffixSettingsForSave({custom(".com", 9, "first"), custom(".net"), custom(""),
                               custom(".com", 0, "second"), custom(".org")});
    EXPECT_EQ(suffixesOf(saved), (QStringList{QStringLiteral(".net"), QStringLiteral(".com"),
                                              QStringLiteral(".org")}));
    EXPECT_EQ(saved[1].whoisServer, QStringLiteral("second"));
    EXPECT_EQ(saved[1].sort, 3);
}

TEST(SuffixSettings, EditorValidation) {
    const auto current = defaultSuffixSettings();
    const SuffixSetting& com = current.first();
    struct Case {
        const char* suffix;
        const SuffixSetting* editing;
        const char* message; // empty: accepted
    } const cases[] = {
        {"COM", nullptr, "后缀已存在"},  {".", nullptr, "请输入有效后缀"},
        {"", nullptr, "请输入有效后缀"}, {"com", &com, ""},
        {"net", &com, "后缀已存在"},     {"new", nullptr, ""},
    };
    for (const Case& c : cases) {
        const auto result =
            validateSuffixEdit({QString::fromUtf8(c.suffix), QStringLiteral(" whois.x "), {}},
                               c.editing, current, noSensitiveWords);
        // An empty message marks a case that must be accepted.
        if (*c.message) {
            ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.suffix;
            EXPECT_EQ(std::get<QString>(result), QString::fromUtf8(c.message)) << c.suffix;
        } else {
            ASSERT_TRUE(std::holds_alternative<SuffixSetting>(result)) << c.suffix;
            const auto& record = std::get<SuffixSetting>(result);
            EXPECT_EQ(record.whoisServer, QStringLiteral("whois.x"));
            EXPECT_EQ(record.isDefault, c.editing != nullptr);
            // A new suffix goes after the 89 current records, so its sort is 89; an edit keeps the
            // sort of the record being edited.
            EXPECT_EQ(record.sort, c.editing ? c.editing->sort : 89);
        }
    }
    // The check receives labels one by one, so "bad" inside "shop.bad" is enough to reject the
    // suffix.
    const auto sensitive =
        validateSuffixEdit({QStringLiteral("shop.bad"), {}, {}}, nullptr, current,
                           [](QStringView label) { return label == u"bad"; });
    EXPECT_EQ(std::get<QString>(sensitive), QStringLiteral("后缀包含敏感词"));
}

// .zz is replaced by .yy and .aa is added with an empty old suffix; default .com and .net come
// first, .com ahead because it is also common, and then the custom ones in suffix order.
TEST(SuffixSettings, EditedListPutsDefaultsThenCommonThenSuffixOrder) {
    QList<SuffixSetting> list = {custom(".zz"),
                                 {QStringLiteral(".net"), {}, {}, true, true, false, 1},
                                 {QStringLiteral(".com"), {}, {}, true, true, true, 0}};
    list = applySuffixEdit(list, QStringLiteral(".zz"), custom(".yy"));
    list = applySuffixEdit(list, {}, custom(".aa"));
    EXPECT_EQ(suffixesOf(list), (QStringList{QStringLiteral(".com"), QStringLiteral(".net"),
                                             QStringLiteral(".aa"), QStringLiteral(".yy")}));
}

// Splits on full-width and ASCII semicolons and commas and on line breaks, normalizes each part,
// skips blanks, a lone dot, repeats and suffixes already in the defaults such as "top".
TEST(SuffixSettings, CustomSuffixesSplitOnFullWidthSeparatorsAndSkipKnownOnes) {
    EXPECT_EQ(newCustomSuffixes(QStringLiteral("top；abc，XYZ1;abc\r\n\r\n.,x,.de"),
                                defaultSuffixSettings()),
              (QStringList{QStringLiteral(".abc"), QStringLiteral(".xyz1"), QStringLiteral(".x"),
                           QStringLiteral(".de")}));
}

struct SuffixStoreTest : testing::Test {
    QTemporaryDir dir;
    WorkspaceDatabase workspace{QStringLiteral("7"),
                                QStringLiteral("0f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b")};
    void SetUp() override {
        setAppDataDirOverride(dir.path());
        awaitTask(workspace.open());
    }
    void TearDown() override {
        awaitTask(workspace.close());
        LookupTables::install(LookupTables::builtIn());
        setAppDataDirOverride({});
    }
};

// A fresh workspace loads the 89 defaults. Saving only .zz installs tables in which zz has its
// whois server and com is no longer known. Carrying over "zz，new" adds only .new, with sort 1
// after .zz, and restoring the defaults stores them as a JSON array and makes com known again.
TEST_F(SuffixStoreTest, SaveInstallsTheTablesAndRestoreWritesTheDefaultsAsJson) {
    EXPECT_EQ(awaitTask(loadSuffixSettings(workspace)).size(), 89);
    awaitTask(saveSuffixSettings(workspace, {custom(".zz", 0, "whois.zz")}));
    EXPECT_EQ(LookupTables::current()->whoisServer(QStringLiteral("zz")),
              QStringLiteral("whois.zz"));
    EXPECT_FALSE(LookupTables::current()->knownSuffixes.contains(QStringLiteral("com")));
    EXPECT_EQ(suffixesOf(awaitTask(loadSuffixSettings(workspace))),
              QStringList{QStringLiteral(".zz")});

    const QStringList added =
        awaitTask(carryOverCustomSuffixes(workspace, QStringLiteral("zz，new")));
    EXPECT_EQ(added, QStringList{QStringLiteral(".new")});
    const auto carried = awaitTask(loadSuffixSettings(workspace));
    ASSERT_EQ(carried.size(), 2);
    EXPECT_EQ(carried[1].sort, 1);

    awaitTask(restoreDefaultSuffixes(workspace));
    const QString stored = awaitTask(workspace.getSetting(QStringLiteral("suffix_settings")));
    EXPECT_TRUE(stored.startsWith(u'['));
    EXPECT_EQ(decodeSuffixSettings(stored), defaultSuffixSettings());
    EXPECT_TRUE(LookupTables::current()->knownSuffixes.contains(QStringLiteral("com")));
}

} // namespace
