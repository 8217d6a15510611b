// Until the home shell hosts the pages, the tour signs in without the login screen and shows the
// page it needs in the window itself, at the work size.
#include "ShellAccess.h"

#include "Tour.h"

#include "separation/SeparationScreen.h"
#include "shell/AppRoot.h"
#include "storage/SuffixSettingsView.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "watchlist/WatchListScreen.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

namespace kelvarn::tour {

namespace {

std::unique_ptr<WorkspaceDatabase> workspace;
QPointer<QWidget> shown;

WorkspaceDatabase& signedInWorkspace(Tour& tour) {
    AppRoot* root = tour.root();
    if (!root->isSignedIn()) {
        root->onLoginSuccess(QString::number(tour.uid));
        tour.waitUntil([root] { return root->isSignedIn(); }, QStringLiteral("signed in"));
    }
    if (!workspace) {
        const QString uid = QString::number(tour.uid);
        const QList<Workspace> workspaces = QCoro::waitFor(listWorkspaces(uid));
        if (workspaces.isEmpty())
            throw TourFailure(QStringLiteral("no workspace after sign-in"));
        workspace = std::make_unique<WorkspaceDatabase>(uid, workspaces.first().id);
        QCoro::waitFor(workspace->open());
    }
    return *workspace;
}

QWidget* show(Tour& tour, QWidget* page) {
    delete shown.data();
    tour.root()->hide();
    // The work size on a common display, whatever the offscreen screen reports.
    tour.window().setMinimumSize(1200, 850);
    tour.window().resize(1200, 850);
    page->setParent(&tour.window());
    page->setGeometry(tour.window().rect());
    page->show();
    shown = page;
    tour.settle();
    return page;
}

} // namespace

QWidget* openShellPage(Tour& tour, int page) {
    WorkspaceDatabase& database = signedInWorkspace(tour);
    switch (page) {
    case 2:
        return show(tour, new WatchListScreen(database, false));
    case 3:
        return show(tour, new SeparationScreen);
    default:
        throw TourFailure(QStringLiteral("the interim shell has no page ") + QString::number(page));
    }
}

QWidget* openSettingsPage(Tour& tour, const QString& key) {
    WorkspaceDatabase& database = signedInWorkspace(tour);
    if (key != u"Suffix")
        throw TourFailure(QStringLiteral("the interim shell has no settings page ") + key);
    return show(tour, new SuffixSettingsView(database, [] {}));
}

} // namespace kelvarn::tour
