// The workspace selection after login, driven through its real dialogs over a real registry.
#include "ShellTestSupport.h"
#include "support/AwaitTask.h"

#include "shell/WorkspaceSelection.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspacePickerDialog.h"
#include "storage/WorkspaceRegistry.h"

#include <QLabel>
#include <QLineEdit>

using namespace kelvarn;

namespace {

// This single uid is shared by the registry calls and by selectWorkspace.
const QString kUid = QStringLiteral("10001");

// Each test gets a fresh application folder and a shown host widget. The selection runs as a
// coroutine over host while the test body answers its dialogs through the visible widgets.
class WorkspaceSelectionTest : public TemporaryAppFolder {
protected:
    void SetUp() override {
        TemporaryAppFolder::SetUp();
        host.resize(800, 600);
        host.show();
    }

    // Starts the sequence; it runs on while the test answers its dialogs.
    void start() { running.emplace(run(this)); }
    // A free coroutine: a capturing lambda would be gone before the sequence ends.
    static QCoro::Task<void> run(WorkspaceSelectionTest* test) {
        // result is written before finished is set, so finish() never reads a stale result once
        // finished is true.
        test->result = co_await selectWorkspace(kUid, &test->host);
        test->finished = true;
    }
    // std::nullopt means the sequence ended without a workspace, as when the picker is closed. If
    // the 10-second wait times out, the expectation fails and whatever result holds is returned.
    std::optional<QString> finish() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return finished; }, 10000));
        return result;
    }

    // Workspaces are created in call order; the tests rely on the one created last being the most
    // recent.
    static Workspace create(const QString& name) { return awaitTask(createWorkspace(kUid, name)); }
    static QWidget* awaitRow(const Workspace& workspace) {
        QWidget* row = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (row = rowOf(workspace)) != nullptr; }, 10000));
        return row;
    }
    static bool heldByUs(const Workspace& workspace) {
        // A lock attempt that fails means the folder is already locked. Since the tests hold no
        // other lock, that lock can only come from the selection. A successful attempt's holder is
        // dropped at once.
        return !awaitTask(tryLockWorkspaceDir(StoragePaths::workspaceFolder(kUid, workspace.id)));
    }
    // The workspace's row in the picker on screen; null while none shows.
    static QWidget* rowOf(const Workspace& workspace) {
        // Only the picker currently shown is searched, so a row from a closed or replaced picker
        // is never returned.
        auto* picker = shownWidget<QDialog>(QStringLiteral("workspacePicker"));
        if (!picker)
            return nullptr;
        for (QWidget* row : picker->findChildren<QWidget*>(QStringLiteral("workspaceRow"))) {
            if (row->property("workspaceId").toString() == workspace.id)
                return row;
        }
        return nullptr;
    }
    // Waits for the text dialog and confirms it. The ASSERT ends only this helper if the field
    // never shows.
    static void answerText(const QString& text) {
        auto* field = awaitShown<QLineEdit>(QStringLiteral("textInputField"));
        ASSERT_NE(field, nullptr);
        // Typed as pasted text: QTest types ASCII only.
        field->setText(text);
        clickShown(QStringLiteral("textInputConfirm"));
    }
    static void closePicker() {
        auto* picker = awaitShown<QDialog>(QStringLiteral("workspacePicker"));
        ASSERT_NE(picker, nullptr);
        // Escape closes the picker without a choice, which the tests expect to end the selection
        // with no workspace.
        QTest::keyClick(picker, Qt::Key_Escape);
    }

    QWidget host;
    // Holds the running task for as long as the fixture lives. start() replaces it; that is only
    // done after the previous run has finished.
    std::optional<QCoro::Task<void>> running;
    std::optional<QString> result;
    bool finished = false;
};

} // namespace

// The cases expect rows × 48 plus 1 pixel between each pair of rows plus 54. That total is clamped
// between a floor of 35% of the screen, kept within 200..360, and a ceiling of 55%, kept within
// 320..520. For example, 20 rows on 1080 give 594 by the formula and are cut to the 520 ceiling.
TEST(WorkspacePickerHeight, FollowsTheRowsWithinBoundsOfTheScreen) {
    struct Case {
        qsizetype rows;
        int screenHeight;
        int height;
    };
    const Case cases[] = {
        {0, 1080, 360},  // 54 lifted to the floor, min(378, 360)
        {2, 1080, 360},  // 151 lifted to the floor
        {7, 1080, 396},  // 7 × 48 + 6 + 54, between the bounds
        {20, 1080, 520}, // the ceiling, min(594, 520)
        {0, 400, 200},   // a small screen: floor max(140, 200)
        {20, 400, 320},  // and ceiling max(220, 320)
        {5, 800, 298},   // floor 280, ceiling 440: 5 × 48 + 4 + 54
        {1, 500, 200},   // floor 200 (175 lifted), 103 lifted to it
    };
    for (const Case& c : cases)
        EXPECT_EQ(workspacePickerHeight(c.rows, c.screenHeight), c.height)
            << c.rows << " rows on " << c.screenHeight;
}

// The skip flag only applies when there is something to enter. With no workspaces the empty picker
// shows, offering creation.
TEST_F(WorkspaceSelectionTest, NoWorkspaceShowsThePickerEvenWhenSkipping) {
    awaitTask(setSkipWorkspacePicker(kUid, true));
    start();
    auto* empty = awaitShown<QLabel>(QStringLiteral("workspaceEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("暂无工作空间\n请选择新建您的工作空间"));
    EXPECT_NE(shownWidget(QStringLiteral("workspaceCreate")), nullptr);
    // Closing the picker without a choice cancels the sign-in.
    closePicker();
    EXPECT_EQ(finish(), std::nullopt);
    // Cancelling must not create a workspace as a side effect.
    EXPECT_TRUE(awaitTask(listWorkspaces(kUid)).isEmpty());
}

// With skipping set, the workspace created last is entered with no picker, and its lock is held
// afterwards.
TEST_F(WorkspaceSelectionTest, SkippingEntersTheMostRecentWithoutADialog) {
    create(QStringLiteral("旧的"));
    const Workspace recent = create(QStringLiteral("新的"));
    awaitTask(setSkipWorkspacePicker(kUid, true));
    start();
    EXPECT_EQ(finish(), recent.id);
    EXPECT_EQ(shownWidget(QStringLiteral("workspacePicker")), nullptr);
    EXPECT_TRUE(heldByUs(recent));
}

// The workspace created last is locked by the test, so entering it directly fails. The message
// dialog comes first, and only after it is dismissed does the picker show.
TEST_F(WorkspaceSelectionTest, AWorkspaceHeldElsewhereIsReportedThenThePickerShows) {
    const Workspace other = create(QStringLiteral("另一个"));
    const Workspace held = create(QStringLiteral("被占用"));
    awaitTask(setSkipWorkspacePicker(kUid, true));
    const auto holder =
        awaitTask(tryLockWorkspaceDir(StoragePaths::workspaceFolder(kUid, held.id)));
    ASSERT_TRUE(holder);

    start();
    auto* title = awaitShown<QLabel>(QStringLiteral("messageDialogTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("工作空间已被占用"));
    EXPECT_EQ(
        shownWidget<QLabel>(QStringLiteral("messageDialogText"))->text(),
        QStringLiteral(
            "检测到该工作空间正在其他进程使用。\n请关闭其他进程后重试，或选择其他工作空间。"));
    clickShown(QStringLiteral("messageDialogButton"));

    // The picker shows although skipping is set; the other workspace can be entered.
    QWidget* row = awaitRow(other);
    ASSERT_NE(row, nullptr);
    // Clicks inside the row at 8 by 8 pixels, which is expected to enter that workspace.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(finish(), other.id);
}

// The name field comes prefilled with the default name. Confirming blanks falls back to that
// default, and the new workspace is entered and locked at once without returning to the picker.
TEST_F(WorkspaceSelectionTest, CreatingClaimsAndEntersAtOnceWithTheDefaultNameForBlanks) {
    start();
    clickShown(QStringLiteral("workspaceCreate"));
    EXPECT_EQ(awaitShown<QLabel>(QStringLiteral("textInputTitle"))->text(),
              QStringLiteral("新建工作空间"));
    EXPECT_EQ(shownWidget<QLabel>(QStringLiteral("textInputDescription"))->text(),
              QStringLiteral("为工作空间命名，本地将自动创建同名文件夹，命名后随时更改"));
    auto* field = shownWidget<QLineEdit>(QStringLiteral("textInputField"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("输入工作空间名称"));
    EXPECT_TRUE(field->text().startsWith(QStringLiteral("工作空间 20")))
        << field->text().toStdString();
    // Only spaces are typed, so the stored name must still start with the default prefix.
    answerText(QStringLiteral("   "));

    const std::optional<QString> entered = finish();
    const QList<Workspace> workspaces = awaitTask(listWorkspaces(kUid));
    ASSERT_EQ(workspaces.size(), 1);
    EXPECT_EQ(entered, workspaces.first().id);
    EXPECT_TRUE(workspaces.first().name.startsWith(QStringLiteral("工作空间 20")));
    EXPECT_TRUE(heldByUs(workspaces.first()));
    EXPECT_EQ(shownWidget(QStringLiteral("workspacePicker")), nullptr);
}

// Each case creates a fresh workspace and a fresh run. A blank rename keeps the old name, and a
// padded one is stored trimmed. The workspace is deleted at the end, so the next case starts with
// a single row again.
TEST_F(WorkspaceSelectionTest, RenamingKeepsBlankNamesOutAndShowsThePickerAgain) {
    struct Case {
        QString typed;
        QString nameAfter;
    };
    const Case cases[] = {{QStringLiteral("   "), QStringLiteral("甲")},
                          {QStringLiteral("  乙 "), QStringLiteral("乙")}};
    for (const Case& c : cases) {
        const Workspace workspace = create(QStringLiteral("甲"));
        // Cleared because the fixture is reused across cases; otherwise finish() would return at
        // once with the previous run's result.
        finished = false;
        start();
        QWidget* row = awaitRow(workspace);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("workspaceRename")),
                          Qt::LeftButton);
        EXPECT_EQ(awaitShown<QLineEdit>(QStringLiteral("textInputField"))->text(),
                  QStringLiteral("甲"));
        answerText(c.typed);
        // Back in the picker, which lists the name as stored.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget* again = rowOf(workspace);
            // The picker is rebuilt after the rename. A row other than the one clicked proves the
            // new picker is on screen and not the old one.
            return again && again != row;
        }));
        EXPECT_EQ(rowOf(workspace)->findChild<QLabel*>(QStringLiteral("workspaceName"))->text(),
                  c.nameAfter);
        closePicker();
        EXPECT_EQ(finish(), std::nullopt);
        // Deletion must succeed here, which also shows the closed selection left no lock on the
        // workspace.
        EXPECT_TRUE(awaitTask(deleteWorkspace(kUid, workspace.id)));
    }
}

// The test holds the lock of one workspace. Deleting that one is confirmed and then refused, while
// deleting the free one is confirmed and removes its row, all without leaving the picker.
TEST_F(WorkspaceSelectionTest, DeletingFromThePickerRemovesOrIsRefusedWhileHeld) {
    const Workspace free = create(QStringLiteral("空闲"));
    const Workspace held = create(QStringLiteral("占用"));
    const auto holder =
        awaitTask(tryLockWorkspaceDir(StoragePaths::workspaceFolder(kUid, held.id)));
    ASSERT_TRUE(holder);
    start();

    QTest::mouseClick(awaitRow(held)->findChild<QWidget*>(QStringLiteral("workspaceDelete")),
                      Qt::LeftButton);
    EXPECT_EQ(awaitShown<QLabel>(QStringLiteral("deleteConfirmText"))->text(),
              QStringLiteral("删除「占用」会永久删除其所有数据，不可恢复。"));
    clickShown(QStringLiteral("deleteConfirmDelete"));
    EXPECT_EQ(awaitShown<QLabel>(QStringLiteral("messageDialogTitle"))->text(),
              QStringLiteral("无法删除"));
    clickShown(QStringLiteral("messageDialogButton"));

    // The picker is looked up again rather than reusing a row, since it may have been rebuilt
    // after the refusal.
    ASSERT_NE(awaitRow(free), nullptr);
    QTest::mouseClick(awaitRow(free)->findChild<QWidget*>(QStringLiteral("workspaceDelete")),
                      Qt::LeftButton);
    clickShown(QStringLiteral("deleteConfirmDelete"));
    // Removal completes asynchronously; the wait ends when the shown picker lists exactly one row.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* picker = shownWidget<QDialog>(QStringLiteral("workspacePicker"));
        return picker && picker->findChildren<QWidget*>(QStringLiteral("workspaceRow")).size() == 1;
    }));
    ASSERT_EQ(awaitTask(listWorkspaces(kUid)).size(), 1);
    EXPECT_EQ(awaitTask(listWorkspaces(kUid)).first().id, held.id);
    closePicker();
    // Closing the picker after managing workspaces still cancels the selection.
    EXPECT_EQ(finish(), std::nullopt);
}
