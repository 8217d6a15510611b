// The workspace block of the software settings over a real registry and workspace file.
#include "ShellTestSupport.h"
#include "support/AwaitTask.h"

#include "storage/StoragePaths.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspaceManagementView.h"
#include "storage/WorkspaceRegistry.h"
#include "ui/NoticeBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

using namespace kelvarn;

namespace {

// This single uid is used both by the registry calls and by the user_uid setting stored in the
// open workspace.
const QString kUid = QStringLiteral("10001");

// Each test gets two registered workspaces in a fresh application folder. The first is opened as
// the one in use, and a management view is shown over it and fully loaded before the test body
// runs.
class WorkspaceManagementTest : public TemporaryAppFolder {
protected:
    void SetUp() override {
        TemporaryAppFolder::SetUp();
        // This must come after the base SetUp, so that both workspaces land in the temporary
        // folder rather than the real one.
        inUse = awaitTask(createWorkspace(kUid, QStringLiteral("在用")));
        other = awaitTask(createWorkspace(kUid, QStringLiteral("另一个")));
        workspace = WorkspaceDatabase(kUid, inUse.id);
        awaitTask(workspace.open());
        // The view is handed only this database, so the setting is written before the view is
        // built.
        awaitTask(workspace.setSetting(QStringLiteral("user_uid"), kUid));
        window.resize(900, 600);
        // The window is shown before the view, so the view's rows become visible to the lookups
        // and clicks.
        window.show();
        view = new WorkspaceManagementView(workspace, &window);
        view->resize(900, 600);
        view->show();
        // The rows are filled in asynchronously; a test that started before isLoaded() would find
        // no rows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->isLoaded(); }, 10000));
    }
    // The view is deleted before the database it was given is closed. The database is closed
    // before the base TearDown releases the workspace lock and removes leftover dialogs.
    void TearDown() override {
        delete view;
        awaitTask(workspace.close());
        TemporaryAppFolder::TearDown();
    }

    // Rows are matched by their workspaceId property. A null result is how the tests tell that a
    // row has been removed.
    QWidget* rowOf(const Workspace& shown) const {
        for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("managedWorkspaceRow"))) {
            if (row->property("workspaceId").toString() == shown.id)
                return row;
        }
        return nullptr;
    }
    void click(const Workspace& shown, const QString& button) const {
        QWidget* row = rowOf(shown);
        // An ASSERT inside a void helper ends only this helper; the calling test goes on with a
        // failure recorded.
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->findChild<QWidget*>(button), Qt::LeftButton);
    }
    // Takes the notice bar of the first top-level widget, or else the first bar found on any other
    // top-level widget. An absent or hidden bar reads as an empty string, so tests can compare
    // against the expected notice text.
    static QString notice() {
        NoticeBar* bar = NoticeBar::of(QApplication::topLevelWidgets().first());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!bar)
                bar = NoticeBar::of(top);
        }
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    Workspace inUse;
    Workspace other;
    WorkspaceDatabase workspace;
    QWidget window;
    // The view is parented to window but deleted explicitly in TearDown, which happens before
    // window is destroyed.
    WorkspaceManagementView* view = nullptr;
};

} // namespace

// Only the row in use carries the current tag. Deleting it is refused with a notice, and the
// confirmation is never offered.
TEST_F(WorkspaceManagementTest, TheWorkspaceInUseIsTaggedAndNeverReachesTheConfirmation) {
    ASSERT_NE(rowOf(inUse), nullptr);
    EXPECT_NE(rowOf(inUse)->findChild<QLabel*>(QStringLiteral("managedWorkspaceCurrent")), nullptr);
    EXPECT_EQ(rowOf(other)->findChild<QLabel*>(QStringLiteral("managedWorkspaceCurrent")), nullptr);

    click(inUse, QStringLiteral("managedWorkspaceDelete"));
    EXPECT_EQ(notice(), QStringLiteral("当前正在使用的工作空间不能删除"));
    // Lets any dialog that the click might have queued actually show before the test checks that
    // none is on screen.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownWidget(QStringLiteral("deleteConfirmDialog")), nullptr);
    // Both workspaces are still registered, so the refusal happened before anything was removed.
    EXPECT_EQ(awaitTask(listWorkspaces(kUid)).size(), 2);
}

TEST_F(WorkspaceManagementTest, DeletingAnotherWorkspaceRemovesItsRowOrIsRefusedWhileHeld) {
    {
        // The test holds the other workspace's folder lock itself, so the confirmed deletion must
        // fail with the cannot-delete message and the row must stay.
        const auto holder =
            awaitTask(tryLockWorkspaceDir(StoragePaths::workspaceFolder(kUid, other.id)));
        ASSERT_TRUE(holder);
        click(other, QStringLiteral("managedWorkspaceDelete"));
        clickShown(QStringLiteral("deleteConfirmDelete"));
        EXPECT_EQ(awaitShown<QLabel>(QStringLiteral("messageDialogTitle"))->text(),
                  QStringLiteral("无法删除"));
        clickShown(QStringLiteral("messageDialogButton"));
        EXPECT_NE(rowOf(other), nullptr);
    }
    // This second attempt comes after holder is destroyed at the closing brace, and it is expected
    // to go through.
    click(other, QStringLiteral("managedWorkspaceDelete"));
    clickShown(QStringLiteral("deleteConfirmDelete"));
    // Removal completes asynchronously, so the test polls for the row to vanish instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(other) == nullptr; }, 10000));
    EXPECT_EQ(notice(), QStringLiteral("已删除工作空间「另一个」"));
    // Only inUse remains in the registry.
    EXPECT_EQ(awaitTask(listWorkspaces(kUid)), QList<Workspace>{inUse});
}

// The typed name has surrounding spaces, and the row and registry are expected to show it trimmed.
// The pickerAtLogin switch is checked when the stored skip flag is unset, so each toggle stores
// the opposite value.
TEST_F(WorkspaceManagementTest, RenamingShowsTheNewNameAndTheSwitchStoresTheOppositeFlag) {
    click(other, QStringLiteral("managedWorkspaceRename"));
    awaitShown<QLineEdit>(QStringLiteral("textInputField"))->setText(QStringLiteral(" 新名字 "));
    clickShown(QStringLiteral("textInputConfirm"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget* row = rowOf(other);
        return row && row->findChild<QLabel*>(QStringLiteral("managedWorkspaceName"))->text() ==
                          QStringLiteral("新名字");
    }));
    // inUse must keep its name, so the rename touched only the row it was started from.
    for (const Workspace& stored : awaitTask(listWorkspaces(kUid)))
        EXPECT_EQ(stored.name, stored.id == other.id ? QStringLiteral("新名字") : inUse.name);

    auto* pickerAtLogin = view->findChild<QAbstractButton*>(QStringLiteral("pickerAtLoginSwitch"));
    EXPECT_TRUE(pickerAtLogin->isChecked()); // skip flag unset: the picker shows
    // The click lands 4 pixels in from the left edge at half the switch's height, so it hits the
    // switch itself.
    QTest::mouseClick(pickerAtLogin, Qt::LeftButton, {}, QPoint(4, pickerAtLogin->height() / 2));
    // The flag is written asynchronously, so the registry is read again on each poll until it
    // flips.
    ASSERT_TRUE(QTest::qWaitFor([] { return awaitTask(getSkipWorkspacePicker(kUid)); }));
    QTest::mouseClick(pickerAtLogin, Qt::LeftButton, {}, QPoint(4, pickerAtLogin->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([] { return !awaitTask(getSkipWorkspacePicker(kUid)); }));
}
