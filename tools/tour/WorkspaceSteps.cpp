// The workspace picker after login: the list, the create dialog, and a workspace held elsewhere.
#include "WorkspaceSteps.h"

#include "LoginSteps.h"

#include "shell/AppRoot.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspaceRegistry.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>

namespace kelvarn::tour {

namespace {

// The lock another process would hold on the busy workspace, for as long as the tour runs.
std::shared_ptr<WorkspaceLock>& heldElsewhere() {
    // The static shared_ptr keeps the lock held from step 08 until the program ends, so the
    // workspace stays busy for the steps after it.
    static std::shared_ptr<WorkspaceLock> lock;
    return lock;
}

const StepRegistration steps{
    {QStringLiteral("06-workspace-picker.png"),
     [](Tour& tour) {
         // Both workspaces are created before the login finishes, so the picker lists them when it
         // first opens.
         const QString uid = tourUid(tour);
         QCoro::waitFor(createWorkspace(uid, QStringLiteral("品牌词扫描")));
         QCoro::waitFor(createWorkspace(uid, QStringLiteral("四字母 .com 检查")));
         finishLogin(tour);
         tour.require(QStringLiteral("workspacePicker"));
     }},
    {QStringLiteral("07-workspace-create.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("workspaceCreate"));
         tour.require(QStringLiteral("textInputDialog"));
     }},
    {QStringLiteral("08-workspace-busy.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("textInputCancel"));
         tour.require(QStringLiteral("workspacePicker"));
         const QString uid = tourUid(tour);
         const QList<Workspace> workspaces = QCoro::waitFor(listWorkspaces(uid));
         // Relies on at least one workspace existing, which step 06 ensures. Step 09 takes the
         // last one as the free one.
         const Workspace& busy = workspaces.first();
         heldElsewhere() =
             QCoro::waitFor(tryLockWorkspaceDir(StoragePaths::workspaceFolder(uid, busy.id)));
         // A null pointer means tryLockWorkspaceDir could not take the lock.
         if (!heldElsewhere())
             throw TourFailure(QStringLiteral("the busy workspace could not be locked"));
         // The click lands 12 px inside the row's top-left corner, not at its centre.
         QTest::mouseClick(requirePickerRow(tour, busy.id), Qt::LeftButton, {}, QPoint(12, 12));
         tour.require(QStringLiteral("messageDialog"));
     }},
};

} // namespace

QString tourUid(const Tour& tour) {
    return QString::number(tour.uid);
}

QWidget* requirePickerRow(Tour& tour, const QString& workspaceId) {
    // row is captured by reference, so once a match is found it stays set across polls.
    QWidget* row = nullptr;
    tour.waitUntil(
        [&] {
            QWidget* picker = tour.find(QStringLiteral("workspacePicker"));
            if (!picker)
                return false;
            // No break, so when several rows carry the same workspaceId the last one found wins.
            for (QWidget* candidate :
                 picker->findChildren<QWidget*>(QStringLiteral("workspaceRow")))
                if (candidate->property("workspaceId").toString() == workspaceId)
                    row = candidate;
            return row != nullptr;
        },
        QStringLiteral("the row of workspace ") + workspaceId);
    return row;
}

} // namespace kelvarn::tour
