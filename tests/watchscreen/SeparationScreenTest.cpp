/*
 * Drives the separation screen through its visible widgets, as a user would. Each test gets a
 * fresh, shown SeparationScreen inside a workspace whose lookups stay on loopback. Helpers paste
 * text, tick check boxes by name and label, step the length bounds with the plus and minus
 * buttons, and run a separation, waiting until isSeparating turns false. Imports pass through a
 * confirmation dialog and a non-native open dialog, and end on a notice. Large imports and pastes
 * are shown as a 300-line preview but used whole for separating and exporting.
 */
#include "ScreenFixture.h"
#include "support/TestFiles.h"

#include "separation/SeparationScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace kelvarn;

namespace {

class SeparationScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = new SeparationScreen;
        // With WA_DeleteOnClose, the fixture's closeAllWindows in TearDown deletes the screen, and
        // the QPointer then reads null.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->resize(1200, 800);
        screen->show();
    }

    void paste(const QString& text) {
        // setPlainText bypasses the clipboard path; the long-paste test uses Ctrl+V instead.
        find<QPlainTextEdit>(QStringLiteral("separationInput"))->setPlainText(text);
    }
    void tick(const QString& name, const QString& text = {}) {
        // Several boxes share one object name. An empty text clicks each of them; otherwise only
        // the box whose label matches is clicked.
        for (QCheckBox* box : screen->findChildren<QCheckBox*>(name)) {
            if (text.isEmpty() || box->text() == text)
                QTest::mouseClick(box, Qt::LeftButton);
        }
    }
    void setBounds(int minimum, int maximum) {
        // From the start values 1 and 20, by the plus and minus buttons as a user would.
        for (int i = 1; i < minimum; ++i)
            click(QStringLiteral("separationMinLengthPlus"));
        // For example, setBounds(4, 4) clicks plus three times (1 to 4) and minus sixteen times
        // (20 to 4).
        for (int i = 20; i > maximum; --i)
            click(QStringLiteral("separationMaxLengthMinus"));
    }
    void runAndWait() {
        click(QStringLiteral("separationRun"));
        // The run finishes asynchronously, so the test polls isSeparating instead of checking
        // right after the click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isSeparating(); }, 10000));
    }
    QString resultBox() const {
        return find<QPlainTextEdit>(QStringLiteral("separationResult"))->toPlainText();
    }
    // Imports a file through the confirmation and the open dialog; waits for the notice that
    // ends the import.
    void import(const QString& path, const QString& noticeStart) {
        click(QStringLiteral("separationImport"));
        click(QStringLiteral("confirmDialogConfirm"));
        auto* dialog = waitFor<QFileDialog>(QStringLiteral("importOpenDialog"));
        ASSERT_NE(dialog, nullptr);
        chooseInFileDialog(dialog, path);
        // Only the start of the notice is matched, because its tail carries a count or an error
        // text.
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice(screen).startsWith(noticeStart); }, 10000))
            << notice(screen).toStdString();
        EXPECT_FALSE(screen->isImporting());
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        return writeTestFile(dir, name, bytes);
    }

    QPointer<SeparationScreen> screen;
};

TEST_F(SeparationScreenTest, ConditionsFromTheScreenPickTheNames) {
    // Only 5678.cn should survive. Its padding is trimmed and the blank line is dropped, 12345.cn
    // is longer than the 4-to-4 bounds, and the other names fail either the category or the
    // excluded characters 0 and 4.
    paste(QStringLiteral("1234.com\n1034.com\r\n\n12345.cn\n  5678.cn  \nabc.com"));
    tick(QStringLiteral("separationCategory1"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("separationExclude")), QStringLiteral("0,4"));
    setBounds(4, 4);
    tick(QStringLiteral("separationSuffix"), QStringLiteral(".com"));
    tick(QStringLiteral("separationSuffix"), QStringLiteral(".cn"));
    runAndWait();
    EXPECT_EQ(screen->resultNames(), QStringList{QStringLiteral("5678.cn")});
    EXPECT_EQ(resultBox(), QStringLiteral("5678.cn"));
    EXPECT_EQ(notice(screen), QStringLiteral("分离完成，共 1 个域名"));
    // The minimum label shows the value reached through the plus button.
    EXPECT_EQ(find<QLabel>(QStringLiteral("separationMinLength"))->text(), QStringLiteral("4"));
}

TEST_F(SeparationScreenTest, LengthButtonsStayWithinOneToFifty) {
    // Minus at the start value 1 changes nothing, and forty plus clicks from 20 stop at 50.
    click(QStringLiteral("separationMinLengthMinus"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("separationMinLength"))->text(), QStringLiteral("1"));
    for (int i = 0; i < 40; ++i)
        click(QStringLiteral("separationMaxLengthPlus"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("separationMaxLength"))->text(), QStringLiteral("50"));
}

TEST_F(SeparationScreenTest, NothingToRunOrExportIsSaid) {
    // With no input and no result, each button posts a notice instead of acting; the export
    // refusal is flagged as an error.
    click(QStringLiteral("separationRun"));
    EXPECT_EQ(notice(screen), QStringLiteral("请输入域名"));
    click(QStringLiteral("separationExport"));
    EXPECT_EQ(notice(screen), QStringLiteral("没有可导出的结果"));
    EXPECT_EQ(NoticeBar::of(screen)->property("error").toBool(), true);
}

TEST_F(SeparationScreenTest, ImportedListsArePreviewedAndUsedWhole) {
    QByteArray lines;
    // The 301 file names plus the one typed name make 302 inputs, which is past the 300-line
    // preview.
    for (int i = 0; i < 301; ++i)
        lines += "name" + QByteArray::number(i) + ".com\n";
    paste(QStringLiteral("typed.com"));
    import(writeFile(QStringLiteral("names.txt"), lines), QStringLiteral("成功导入 301 个域名"));
    auto* input = find<QPlainTextEdit>(QStringLiteral("separationInput"));
    // The box turns read-only while it holds a preview rather than editable text.
    EXPECT_TRUE(input->isReadOnly());
    const QStringList shown = input->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), 302);
    EXPECT_EQ(shown.first(), QStringLiteral("typed.com"));
    // Index 0 is the typed name, so index 299 holds the 299th imported name, name298.com.
    EXPECT_EQ(shown.at(299), QStringLiteral("name298.com"));
    EXPECT_EQ(
        shown.last(),
        QStringLiteral("... 已载入 302 个输入域名，仅显示前 300 行，分离和导出会使用全部数据"));
    runAndWait();
    // The separation uses all 302 names, not just the ones shown.
    EXPECT_EQ(screen->resultNames().size(), 302);
    EXPECT_TRUE(resultBox().endsWith(
        QStringLiteral("已载入 302 个分离结果，仅显示前 300 行，分离和导出会使用全部数据")));

    click(QStringLiteral("separationExport"));
    auto* dialog = waitFor<QFileDialog>(QStringLiteral("exportSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    // Neither folder exists yet and the name has no extension; the file must still land at exactly
    // this path.
    const QString chosen = dir.filePath(QStringLiteral("made/here/result"));
    chooseInFileDialog(dialog, chosen);
    EXPECT_TRUE(waitForNotice(screen, QStringLiteral("导出成功：") + chosen));
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the chosen path is used unchanged";
    const QByteArray bytes = written.readAll();
    // Each name is quoted on its own line, typed text first, with no newline after the last name.
    EXPECT_TRUE(bytes.startsWith("\"typed.com\"\n\"name0.com\"\n"));
    EXPECT_TRUE(bytes.endsWith("\"name300.com\""));

    // Clearing empties both boxes and makes the input editable again.
    click(QStringLiteral("separationClear"));
    EXPECT_TRUE(input->toPlainText().isEmpty());
    EXPECT_TRUE(resultBox().isEmpty());
    EXPECT_FALSE(input->isReadOnly());
}

TEST_F(SeparationScreenTest, ALongPasteIsKeptAsideAndShownAsAPreview) {
    paste(QStringLiteral("typed.com"));
    QString lines;
    for (int i = 0; i < 400; ++i)
        lines += QStringLiteral("p%1.cn\r\n").arg(i);
    QGuiApplication::clipboard()->setText(lines);
    auto* input = find<QPlainTextEdit>(QStringLiteral("separationInput"));
    input->setFocus();
    // With the cursor at the end, the paste follows typed.com, giving 401 names in all.
    input->moveCursor(QTextCursor::End);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    // A paste this long is diverted into the preview, which the read-only flag shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->isReadOnly(); }, 5000));
    EXPECT_TRUE(input->toPlainText().endsWith(
        QStringLiteral("已载入 401 个输入域名，仅显示前 300 行，分离和导出会使用全部数据")));
    runAndWait();
    EXPECT_EQ(screen->resultNames().size(), 401);
    // The last result, p399.cn, shows that the input order is kept through the run.
    EXPECT_EQ(screen->resultNames().last(), QStringLiteral("p399.cn"));

    // A short paste goes into the box as typed text.
    click(QStringLiteral("separationClear"));
    // This two-line paste is short enough to go into the box as plain text.
    QGuiApplication::clipboard()->setText(QStringLiteral("a.com\nb.com"));
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("a.com\nb.com"));
    EXPECT_FALSE(input->isReadOnly());
}

TEST_F(SeparationScreenTest, ImportFailuresAreShownInRed) {
    struct Case {
        const char* file;
        QByteArray bytes;
        QString noticeStart;
    };
    const Case cases[] = {
        {"broken.xlsx", QByteArray("PK\x03\x04 this is no archive", 26),
         QStringLiteral("导入失败: ")},
        {"empty.txt", "no names here\nnor here\n", QStringLiteral("未在文件中找到有效域名")},
    };
    for (const Case& c : cases) {
        import(writeFile(QString::fromLatin1(c.file), c.bytes), c.noticeStart);
        // Each failure leaves an error notice, re-enables the import button and keeps the input
        // empty.
        EXPECT_TRUE(NoticeBar::of(screen)->property("error").toBool());
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("separationImport"))->isEnabled());
        EXPECT_TRUE(
            find<QPlainTextEdit>(QStringLiteral("separationInput"))->toPlainText().isEmpty());
    }
}

TEST_F(SeparationScreenTest, LeavingDuringARunDropsTheLateResult) {
    QString names;
    // 200000 names keep the run busy long enough that the screen is deleted while it is still
    // separating.
    for (int i = 0; i < 200000; ++i)
        names += QStringLiteral("n%1.com\n").arg(i);
    paste(names);
    click(QStringLiteral("separationRun"));
    EXPECT_TRUE(screen->isSeparating());
    delete screen.data();
    QTest::qWait(1500); // the worker finishes and its result finds no page
    SUCCEED();
}

TEST_F(SeparationScreenTest, TheExampleLinkOpensTheExamples) {
    // The example dialog is found by name, and confirming it must make it disappear.
    click(QStringLiteral("separationExampleLink"));
    ASSERT_NE(waitFor(QStringLiteral("separationExampleDialog")), nullptr);
    click(QStringLiteral("separationExampleConfirm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find(QStringLiteral("separationExampleDialog")); }));
}

} // namespace
