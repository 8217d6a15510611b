/*
 * Drives the prefix generator screen through the fixture window: word boxes combined into stored
 * prefixes, pasted and imported prefixes, suffix ticks, copy, export, clear and recall, and the
 * hand-off to the query list. Each screen is built with a GeneratorShellLink whose starting values
 * and callbacks are fixture fields, so whatever the screen reports to its shell (ticks, whois
 * fields, query tab, page switch, settings key) is checked on those fields. Stored results are
 * read back from the workspace database through a separate PrefixStore or QueryListStore.
 * Generation, loading and imports run asynchronously, so checks wait on status, notices or dialogs
 * instead of reading at once. TearDown resets the process-wide file-choice answer and the
 * sensitive-word list.
 */
#include "ScreenFixture.h"
#include "support/TestFiles.h"

#include "generator/CheckGroupView.h"
#include "generator/GeneratorScreen.h"
#include "generator/PrefixListModel.h"
#include "generator/PrefixStore.h"
#include "query/QueryListStore.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/GeneratorPageHistory.h"
#include "ui/FileChoiceDialog.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace kelvarn;

namespace {

// The nine common suffixes offered as check boxes; each box is named suffix_ followed by its
// suffix, as in suffix_.com.
const QStringList kCommonSuffixes{
    QStringLiteral(".com"), QStringLiteral(".net"),    QStringLiteral(".cc"),
    QStringLiteral(".cn"),  QStringLiteral(".com.cn"), QStringLiteral(".net.cn"),
    QStringLiteral(".top"), QStringLiteral(".xyz"),    QStringLiteral(".vip")};

// Builds stem0..stem(count-1), numbered from 0; with 150000 words the last one is p149999.
QStringList numberedWords(const QString& stem, int count) {
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words.append(stem + QString::number(i));
    return words;
}

} // namespace

class GeneratorScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Every common suffix starts unticked, so each test ticks only the ones it needs.
        for (const QString& suffix : kCommonSuffixes)
            ticks.insert(suffix, false);
        // The filter is process-wide, and clearing it keeps an earlier test's words from dropping
        // candidates here.
        SensitiveWordFilter::instance().setWords({});
    }
    void TearDown() override {
        answerFileChoicesWith({});
        SensitiveWordFilter::instance().setWords({});
        ScreenFixture::TearDown();
    }

    GeneratorScreen* openScreen() {
        GeneratorShellLink link{pasteBox, ticks, kCommonSuffixes, whoisFields, queryTab};
        // The callbacks record what the screen tells its shell in fixture fields. ticksChanged
        // counts calls, and the select-all test expects one call per click.
        link.ticksChanged = [this] {
            ++ticksChanged;
        };
        link.whoisFieldsChanged = [this](const QStringList& fields) {
            whoisFields = fields;
        };
        link.queryTabChanged = [this](const QString& tab) {
            queryTab = tab;
        };
        link.showQueryPage = [this] {
            queryPageShown = true;
        };
        link.openSettings = [this](const QString& key) {
            settingsKey = key;
        };
        auto* screen = new GeneratorScreen(workspace, std::move(link), window.get());
        // A widget takes only one layout, so the old one is deleted before the screen is installed
        // with no margins.
        delete window->layout();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window->show();
        // The dictionary picker is enabled once the screen's startup load has finished; the extra
        // 20 ms gives events queued behind it a chance to be handled.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return child(QStringLiteral("dictionaryPicker"))->isEnabled(); }));
        QTest::qWait(20);
        return screen;
    }
    // Sets the whole text at once instead of typing it, which stays quick for boxes of thousands
    // of lines.
    void type(const QString& boxName, const QString& text) {
        child<QPlainTextEdit>(boxName)->setPlainText(text);
    }
    void click(const QString& name) {
        auto* button = child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        // Near the left edge: a check box stretched across its row takes clicks on its label only.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void trigger(const QString& actionName) {
        auto* action = window->findChild<QAction*>(actionName);
        ASSERT_NE(action, nullptr) << actionName.toStdString();
        action->trigger();
    }
    // Waits up to ms milliseconds for the generating flag to clear.
    bool waitUntilGenerated(GeneratorScreen* screen, int ms = 20000) {
        return QTest::qWaitFor([&] { return !screen->generationStatus().generating; }, ms);
    }
    // Opens its own PrefixStore on the workspace database, so the count comes from what was stored
    // and not from the screen's model.
    qint64 storedCount() {
        PrefixStore store(workspace.database());
        return awaitTask(store.count());
    }
    void storePrefixes(const QStringList& prefixes) {
        PrefixStore store(workspace.database());
        awaitTask(store.store(prefixes));
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        return writeTestFile(dir, name, bytes);
    }
    // Answers the next file choice with path and confirms the dialog that follows the import
    // click. The ASSERT only leaves this helper, so callers go on to check the notice themselves.
    void importFile(const QString& path) {
        answerFileChoicesWith([path](const FileChoice&) { return std::optional(path); });
        click(QStringLiteral("importPrefixFile"));
        ASSERT_TRUE(
            answerDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmDialogConfirm")));
    }

    // Starting text of the paste box handed to the screen; one test sets it before opening the
    // screen.
    QString pasteBox;
    QMap<QString, bool> ticks;
    // All seven whois fields start selected, so the first click on whoisFieldAll clears them.
    QStringList whoisFields{QStringLiteral("regDate"),       QStringLiteral("expDate"),
                            QStringLiteral("registrar"),     QStringLiteral("registryName"),
                            QStringLiteral("registryEmail"), QStringLiteral("status"),
                            QStringLiteral("nameServer")};
    QString queryTab = QStringLiteral("whois");
    int ticksChanged = 0;
    bool queryPageShown = false;
    QString settingsKey;
};

// Blank lines are skipped: two left words and two right words give four prefixes, each left word
// followed by every right word in order.
TEST_F(GeneratorScreenTest, GeneratesEveryLeftWordWithEveryRightWordInOrderAndPagesTheList) {
    GeneratorScreen* screen = openScreen();
    // Fails the test at once if the model breaks the item-model rules while its rows change.
    QAbstractItemModelTester tester(screen->prefixModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    type(QStringLiteral("leftWordsBox"), QStringLiteral("ai\ngo\n"));
    type(QStringLiteral("rightWordsBox"), QStringLiteral("cloud\n\nhub"));
    click(QStringLiteral("startGeneration"));
    ASSERT_TRUE(waitUntilGenerated(screen));
    EXPECT_EQ(screen->generationStatus().status, QStringLiteral("生成完成，共 4 条前缀"));
    EXPECT_TRUE(child<QListView>(QStringLiteral("storedPrefixList"))->isVisible());
    PrefixListModel* model = screen->prefixModel();
    ASSERT_EQ(model->rowCount(), 4);
    // Rows load in the background, so the last one is waited for before the text is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->isRowLoaded(3); }));
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown.append(model->index(row).data().toString());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("aicloud"), QStringLiteral("aihub"),
                                  QStringLiteral("gocloud"), QStringLiteral("gohub")}));
    // The run saved the boxes, which a new screen puts back.
    delete screen;
    openScreen();
    // The boxes come back from the workspace after the dictionaries, so they are waited for.
    QPlainTextEdit* leftBox = child<QPlainTextEdit>(QStringLiteral("leftWordsBox"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !leftBox->toPlainText().isEmpty(); }));
    EXPECT_EQ(leftBox->toPlainText(), QStringLiteral("ai\ngo\n"));
}

TEST_F(GeneratorScreenTest, EmptyBoxesAndEmptyDirectPrefixesAreRefusedWithTheirNotices) {
    GeneratorScreen* screen = openScreen();
    // A box holding only spaces and newlines counts as empty.
    type(QStringLiteral("leftWordsBox"), QStringLiteral(" \n\n"));
    click(QStringLiteral("startGeneration"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("请输入左字典或右字典内容")));
    EXPECT_FALSE(screen->generationStatus().generating);
    EXPECT_TRUE(child(QStringLiteral("startGeneration"))->isEnabled());

    // With nothing pasted or generated there are no domains, so the query page is not shown and
    // the screen does not stay busy.
    click(QStringLiteral("addToQuery"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("查询域名为空")));
    EXPECT_FALSE(queryPageShown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }));

    // Copy and export report that there is nothing to act on, and importing into the left box
    // without a chosen dictionary asks for one.
    trigger(QStringLiteral("prefixCopy"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("没有可复制的前缀")));
    trigger(QStringLiteral("prefixExport"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("没有可导出的前缀")));
    click(QStringLiteral("leftWordsImport"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("请选择需要导入的字典")));
}

TEST_F(GeneratorScreenTest, CandidatesHoldingASensitiveWordAreNeverStored) {
    SensitiveWordFilter::instance().setWords({QStringLiteral("bad")});
    GeneratorScreen* screen = openScreen();
    type(QStringLiteral("leftWordsBox"), QStringLiteral("bad\ngood"));
    // The candidates are badx, badbadge, goodx and goodbadge. Only goodx lacks bad, so a single
    // prefix is stored.
    type(QStringLiteral("rightWordsBox"), QStringLiteral("x\nbadge"));
    click(QStringLiteral("startGeneration"));
    ASSERT_TRUE(waitUntilGenerated(screen));
    EXPECT_TRUE(waitForNotice(QStringLiteral("字段包含敏感词，系统已自动过滤")));
    EXPECT_EQ(screen->generationStatus().count, 1); // goodx
    EXPECT_EQ(storedCount(), 1);

    // Direct prefixes drop them too; when nothing is left the add says so.
    trigger(QStringLiteral("prefixClear"));
    // Clear runs asynchronously; hasGenerated turning false marks it as done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->generationStatus().hasGenerated; }));
    // Both pasted lines contain bad, so after filtering nothing is left to add.
    type(QStringLiteral("pasteBox"), QStringLiteral("badname\nbad"));
    click(QStringLiteral("addToQuery"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("查询域名为空")));
}

TEST_F(GeneratorScreenTest, PrefixFileImportKeepsThePartBeforeTheDotOrSaysWhyItFailed) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString notice;
        QStringList imported;
    };
    QFile corrupt(QStringLiteral(KELVARN_SOURCE_DIR "/tests/files/workbooks/truncated.xlsx"));
    ASSERT_TRUE(corrupt.open(QIODevice::ReadOnly));
    // list.txt: abc.com and abc.net both reduce to abc, which is kept once, and xyz is added, so
    // 2. dots.csv: every line is empty before its dot, so nothing is found. old.xls: the given
    // bytes are refused with the old-format notice.
    const Case cases[] = {
        {"list.txt",
         "abc.com\nabc.net\nxyz\n",
         QStringLiteral("成功导入 2 个前缀"),
         {QStringLiteral("abc"), QStringLiteral("xyz")}},
        {"dots.csv", ".com\n . \n", QStringLiteral("未在文件中找到有效前缀"), {}},
        {"old.xls",
         "\xD0\xCF\x11\xE0",
         QStringLiteral("导入失败: 暂不支持旧版 .xls 文件，请另存为 .xlsx、.csv 或 .txt 后再导入"),
         {}},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case keeps one import's list from adding to the next.
        GeneratorScreen* screen = openScreen();
        importFile(writeFile(QString::fromLatin1(c.name), c.bytes));
        EXPECT_TRUE(waitForNotice(c.notice)) << c.name << " " << notice().toStdString();
        EXPECT_EQ(screen->importedPrefixes(), c.imported) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }));
        // The import button returns to its idle label when the import ends, whether it failed or
        // not.
        EXPECT_EQ(child<QPushButton>(QStringLiteral("importPrefixFile"))->text(),
                  QStringLiteral("Excel 导入"));
        delete screen;
    }
    openScreen();
    // A truncated workbook must fail. Only the notice's prefix is checked, because the rest is the
    // reason reported while reading the file.
    importFile(writeFile(QStringLiteral("broken.xlsx"), corrupt.readAll()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice().startsWith(QStringLiteral("导入失败: ")); }))
        << notice().toStdString();
}

TEST_F(GeneratorScreenTest, ImportAddsToThePastedPrefixesAndShowsTheImportedList) {
    // The pasted first and abc come ahead of the file's lines. The notice counts the file's two
    // prefixes, abc (from abc.cn) and new, but abc appears only once in the list, which therefore
    // holds three.
    pasteBox = QStringLiteral("first\nabc\n");
    GeneratorScreen* screen = openScreen();
    importFile(writeFile(QStringLiteral("more.txt"), "abc.cn\nnew\n"));
    ASSERT_TRUE(waitForNotice(QStringLiteral("成功导入 2 个前缀")));
    EXPECT_EQ(screen->importedPrefixes(),
              (QStringList{QStringLiteral("first"), QStringLiteral("abc"), QStringLiteral("new")}));
    EXPECT_TRUE(child(QStringLiteral("importedPrefixList"))->isVisible());
    // The paste box is emptied once its lines have joined the imported list.
    EXPECT_TRUE(child<QPlainTextEdit>(QStringLiteral("pasteBox"))->toPlainText().isEmpty());
}

// Domains come only from the paste box here, and ABC folds into abc. The suffixes are the ticked
// .com plus the typed shop, .top and .com, split on the full-width semicolon and the comma, with
// the missing leading dot added and .com kept once. 2 prefixes by 3 suffixes give 6 rows. The left
// box takes no part in the domains; it is filled so that it can be checked after recall.
TEST_F(GeneratorScreenTest, AddToQueryCombinesPrefixesWithTickedAndCustomSuffixesOnce) {
    GeneratorScreen* screen = openScreen();
    click(QStringLiteral("suffix_.com"));
    EXPECT_EQ(ticksChanged, 1);
    EXPECT_TRUE(ticks.value(QStringLiteral(".com")));
    auto* custom = child<QLineEdit>(QStringLiteral("customSuffixes"));
    // Each character, the full-width semicolon included, is sent as its own key event that carries
    // its text.
    for (const QChar character : QStringLiteral("shop；.top,.com"))
        QTest::sendKeyEvent(QTest::Click, custom, Qt::Key_unknown, QString(character), {});
    type(QStringLiteral("leftWordsBox"), QStringLiteral("left"));
    type(QStringLiteral("pasteBox"), QStringLiteral("abc\nABC\nxyz"));
    click(QStringLiteral("addToQuery"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queryPageShown; }, 10000)) << notice().toStdString();
    EXPECT_FALSE(screen->isBusy());

    QueryListStore queryList(workspace.database());
    // Row order is not fixed, so the domains are sorted before they are compared.
    const QList<QueryRow> rows = awaitTask(queryList.page(0));
    QStringList domains;
    for (const QueryRow& row : rows)
        domains.append(row.domain);
    domains.sort();
    EXPECT_EQ(domains, (QStringList{QStringLiteral("abc.com"), QStringLiteral("abc.shop"),
                                    QStringLiteral("abc.top"), QStringLiteral("xyz.com"),
                                    QStringLiteral("xyz.shop"), QStringLiteral("xyz.top")}));

    // The batch is remembered: a later recall brings back the words and the prefixes.
    delete screen;
    pasteBox.clear();
    screen = openScreen();
    type(QStringLiteral("leftWordsBox"), QString());
    click(QStringLiteral("recallHistory"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->importedPrefixes().isEmpty(); }));
    EXPECT_EQ(screen->importedPrefixes(),
              (QStringList{QStringLiteral("abc"), QStringLiteral("xyz")}));
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("leftWordsBox"))->toPlainText(),
              QStringLiteral("left"));
    // The custom suffixes were saved as they were typed.
    const RestoredPageHistory saved = awaitTask(loadGeneratorPageHistory(workspace));
    EXPECT_EQ(saved.customSuffixes, QStringLiteral("shop；.top,.com"));
}

// With two of the nine ticked, the all box shows the partial state. One click ticks them all, the
// next unticks them all, and each click reports one change, not one per suffix.
TEST_F(GeneratorScreenTest, SelectAllTicksEveryCommonSuffixUnlessAllAreTicked) {
    ticks[QStringLiteral(".net")] = true;
    ticks[QStringLiteral(".vip")] = true;
    openScreen();
    auto* all = child<QCheckBox>(QStringLiteral("suffixAll"));
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    click(QStringLiteral("suffixAll"));
    for (const QString& suffix : kCommonSuffixes)
        EXPECT_TRUE(ticks.value(suffix)) << suffix.toStdString();
    EXPECT_EQ(all->checkState(), Qt::Checked);
    click(QStringLiteral("suffixAll"));
    for (const QString& suffix : kCommonSuffixes)
        EXPECT_FALSE(ticks.value(suffix)) << suffix.toStdString();
    EXPECT_EQ(ticksChanged, 2);

    // All seven whois fields start selected, so the first click clears them; ticking one
    // afterwards leaves the all box partial.
    click(QStringLiteral("whoisFieldAll"));
    EXPECT_TRUE(whoisFields.isEmpty());
    click(QStringLiteral("whoisField_status"));
    EXPECT_EQ(whoisFields, QStringList{QStringLiteral("status")});
    EXPECT_EQ(child<QCheckBox>(QStringLiteral("whoisFieldAll"))->checkState(),
              Qt::PartiallyChecked);
}

// The stored tab deleteTime opens the second tab, and switching to the first reports whois back to
// the shell. The guide asks for confirmation before it opens the settings at Suffix.
TEST_F(GeneratorScreenTest, QueryTabAndGuideTalkToTheShell) {
    queryTab = QStringLiteral("deleteTime");
    openScreen();
    auto* tabs = child<QTabWidget>(QStringLiteral("queryTabs"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(queryTab, QStringLiteral("whois"));
    click(QStringLiteral("customSuffixGuide"));
    ASSERT_TRUE(
        answerDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmDialogConfirm")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return settingsKey == QStringLiteral("Suffix"); }));
}

// Copying this many stored prefixes asks first, quoting the count and a size; once confirmed, all
// 150000 reach the clipboard joined by newlines, with no trailing newline, since the split gives
// exactly 150000 parts.
TEST_F(GeneratorScreenTest, CopyingManyStoredPrefixesAsksFirstAndCopiesThemAll) {
    storePrefixes(numberedWords(QStringLiteral("p"), 150000));
    GeneratorScreen* screen = openScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->generationStatus().count == 150000; }));
    // Cleared so the lines checked below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    trigger(QStringLiteral("prefixCopy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog(QStringLiteral("confirmDialog")); }));
    const QString question = dialog(QStringLiteral("confirmDialog"))
                                 ->findChild<QLabel*>(QStringLiteral("confirmDialogText"))
                                 ->text();
    EXPECT_TRUE(question.contains(QStringLiteral("当前共 150000 条前缀（约 1.6 MB）")))
        << question.toStdString();
    ASSERT_TRUE(
        answerDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("已复制 150000 条前缀到剪贴板")));
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(copied.size(), 150000);
    EXPECT_EQ(copied.first(), QStringLiteral("p0"));
    EXPECT_EQ(copied.last(), QStringLiteral("p149999"));
}

// out has no extension and gets .txt, while upper.TXT already ends in .txt when case is ignored
// and is kept as chosen. Either file holds one prefix per line with no newline at the end, and the
// suggested name starts with whois_prefix_.
TEST_F(GeneratorScreenTest, ExportAddsTheExtensionOnlyWhenMissing) {
    storePrefixes({QStringLiteral("one"), QStringLiteral("two")});
    openScreen();
    for (const QString& chosen : {QStringLiteral("out"), QStringLiteral("upper.TXT")}) {
        const QString path = dir.filePath(chosen);
        answerFileChoicesWith([path](const FileChoice& choice) {
            EXPECT_TRUE(choice.suggestedName.startsWith(QStringLiteral("whois_prefix_")));
            return std::optional(path);
        });
        trigger(QStringLiteral("prefixExport"));
        const QString written =
            chosen.endsWith(QStringLiteral(".TXT")) ? path : path + QStringLiteral(".txt");
        ASSERT_TRUE(waitForNotice(QStringLiteral("导出成功：") + written))
            << notice().toStdString();
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("one\ntwo"));
    }
}

TEST_F(GeneratorScreenTest, AMillionPastedLinesStayUsableAndReachTheQueryList) {
    GeneratorScreen* screen = openScreen();
    auto* box = child<QPlainTextEdit>(QStringLiteral("pasteBox"));
    // Ctrl+V is sent to the focused box, so the paste goes through the screen's own paste handling
    // and not through setPlainText.
    box->setFocus();
    // A short paste goes into the box.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("a\nb"));
    box->clear();
    QGuiApplication::clipboard()->setText(numberedWords(QStringLiteral("w"), 1000000).join(u'\n'));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // So long a paste is shown as a list that draws only the rows in view.
    ASSERT_EQ(screen->importedPrefixes().size(), 1000000);
    EXPECT_EQ(screen->importedPrefixes().last(), QStringLiteral("w999999"));
    EXPECT_TRUE(child(QStringLiteral("importedPrefixList"))->isVisible());

    click(QStringLiteral("suffix_.com"));
    click(QStringLiteral("addToQuery"));
    // One ticked suffix with 1000000 prefixes gives 1000000 query rows; the long timeout covers
    // writing them all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queryPageShown; }, 120000)) << notice().toStdString();
    EXPECT_EQ(screen->generationStatus().count, 1000000);
    QueryListStore queryList(workspace.database());
    EXPECT_EQ(awaitTask(queryList.count()), 1000000);
}

TEST_F(GeneratorScreenTest, LeavingThePageDuringGenerationStopsTheRunAndKeepsItsBatches) {
    GeneratorScreen* screen = openScreen();
    // 2000 left words by 2000 right words would give 4000000 candidates; the screen is deleted
    // once 20000 have been counted.
    type(QStringLiteral("leftWordsBox"), numberedWords(QStringLiteral("l"), 2000).join(u'\n'));
    type(QStringLiteral("rightWordsBox"), numberedWords(QStringLiteral("r"), 2000).join(u'\n'));
    click(QStringLiteral("startGeneration"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->generationStatus().count >= 20000; }, 60000));
    EXPECT_TRUE(child(QStringLiteral("generationPanel"))->isVisible());
    delete screen;

    // The run ends at its next candidate: the count settles well short of four million.
    qint64 before = -1;
    // Polls every 100 ms, at most 20 times, until two reads in a row agree; std::exchange moves
    // the last read into before.
    qint64 now = storedCount();
    for (int i = 0; i < 20 && now != before; ++i) {
        QTest::qWait(100);
        before = std::exchange(now, storedCount());
    }
    EXPECT_EQ(now, before);
    EXPECT_LT(now, 4000000);
    EXPECT_EQ(now % 10000, 0); // whole batches only
}

TEST_F(GeneratorScreenTest, StopKeepsTheFlushedBatchesAndSaysSo) {
    GeneratorScreen* screen = openScreen();
    type(QStringLiteral("leftWordsBox"), numberedWords(QStringLiteral("l"), 2000).join(u'\n'));
    type(QStringLiteral("rightWordsBox"), numberedWords(QStringLiteral("r"), 2000).join(u'\n'));
    click(QStringLiteral("startGeneration"));
    // Start and add-to-query stay disabled while a run is going.
    EXPECT_FALSE(child(QStringLiteral("startGeneration"))->isEnabled());
    EXPECT_FALSE(child(QStringLiteral("addToQuery"))->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->generationStatus().count >= 10000; }, 60000));
    click(QStringLiteral("stopGeneration"));
    ASSERT_TRUE(waitUntilGenerated(screen));
    // The kept count is read from the store, and both the status text and the model's row count
    // must match it.
    const qint64 kept = storedCount();
    EXPECT_EQ(screen->generationStatus().status,
              QStringLiteral("已停止，保留 ") + QString::number(kept) + QStringLiteral(" 条前缀"));
    EXPECT_TRUE(child(QStringLiteral("startGeneration"))->isEnabled());
    EXPECT_EQ(screen->prefixModel()->rowCount(), kept);
}

TEST_F(GeneratorScreenTest, ClearEmptiesTheListRecallBringsBackTheLastBatchAndAFailedExportSaysSo) {
    // Seeds two stored prefixes and a remembered last batch of left and right words; the inner
    // scope closes that store before the screen opens.
    storePrefixes({QStringLiteral("one"), QStringLiteral("two")});
    {
        PrefixStore store(workspace.database());
        awaitTask(store.rememberLastBatch(QStringLiteral("o\nt"), QStringLiteral("ne\nwo")));
    }
    GeneratorScreen* screen = openScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->generationStatus().count == 2; }));

    // A folder where the file should be: the export fails and tells why.
    const QString blocked = dir.filePath(QStringLiteral("taken.txt"));
    // A directory with the target file's name makes the write fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.txt")));
    answerFileChoicesWith([blocked](const FileChoice&) { return std::optional(blocked); });
    trigger(QStringLiteral("prefixExport"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice().startsWith(QStringLiteral("导出失败: ")); }))
        << notice().toStdString();
    // Cleared so that later file choices are not answered with the blocked path.
    answerFileChoicesWith({});

    trigger(QStringLiteral("prefixClear"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->prefixModel()->rowCount() == 0; }));
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(screen->generationStatus().count, 0);

    // Recall brings back one and two even though the store was just emptied, and it puts the
    // remembered words back into both boxes.
    click(QStringLiteral("recallHistory"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->importedPrefixes().size() == 2; }));
    EXPECT_EQ(screen->importedPrefixes(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("leftWordsBox"))->toPlainText(),
              QStringLiteral("o\nt"));
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("rightWordsBox"))->toPlainText(),
              QStringLiteral("ne\nwo"));
}
