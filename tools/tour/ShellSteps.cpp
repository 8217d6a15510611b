// The home shell: the generator page as it opens, the expiry reminder, the settings page.
#include "WorkspaceSteps.h"

#include "shell/AppRoot.h"
#include "shell/HomeShell.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "watchlist/WatchListStore.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QTest>

namespace kelvarn::tour {

namespace {

// Followed domains of the workspace about to be entered: two expired, three expiring soon.
void followExpiringDomains(const QString& uid, const QString& workspaceId) {
    WorkspaceDatabase workspace(uid, workspaceId);
    QCoro::waitFor(workspace.open());
    QList<WatchInsertRow> rows;
    const QDate today = QDate::currentDate();
    for (int days : {-12, -2, 6, 17, 29}) {
        WatchFields fields;
        fields.expDate = today.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
        rows.append(
            {QStringLiteral("velmora%1.com").arg(rows.size() + 1), QStringLiteral(".com"), fields});
    }
    WatchListStore store(workspace.database());
    QCoro::waitFor(store.addRows(rows));
    QCoro::waitFor(workspace.close());
}

const StepRegistration steps{
    {QStringLiteral("09-home.png"),
     [](Tour& tour) {
         // The message about the busy workspace closes onto the picker; the other one is free.
         tour.click(QStringLiteral("messageDialogButton"));
         const QString uid = tourUid(tour);
         const Workspace free = QCoro::waitFor(listWorkspaces(uid)).last();
         followExpiringDomains(uid, free.id);
         QTest::mouseClick(requirePickerRow(tour, free.id), Qt::LeftButton, {}, QPoint(12, 12));
         // The picture is taken before the reminder, which comes half a second after opening.
         tour.waitUntil(
             [&] {
                 const HomeShell* shell = tour.root()->homeShell();
                 return shell && shell->isVisible() && !shell->isRestoring() &&
                        tour.window().size() != QSize(700, 450);
             },
             QStringLiteral("the home shell at the work size"));
     }},
    {QStringLiteral("10-expiry-reminder.png"),
     [](Tour& tour) {
         tour.require(QStringLiteral("expiryReminder"));
     }},
    {QStringLiteral("11-settings.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("reminderLater"));
         tour.waitUntil([&] { return !tour.find(QStringLiteral("expiryReminder")); },
                        QStringLiteral("the reminder to close"));
         tour.click(QStringLiteral("navItem4"));
         tour.click(QStringLiteral("settingsItemApp"));
         tour.require(QStringLiteral("managedWorkspaceRow"));
     }},
};

} // namespace

} // namespace kelvarn::tour
