// Stand-in until the home shell hosts the query page itself: signs in when needed and puts a
// query screen, with a runner of its own, into the shell's page area.
#include "ShellAccess.h"

#include "query/QueryRunner.h"
#include "query/QueryScreen.h"
#include "query/QueryServices.h"
#include "shell/AppRoot.h"
#include "shell/ApplicationModule.h"
#include "shell/HomeShell.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"

#include <QCoro/QCoroTask>
#include <QLayout>
#include <QPointer>

#include <memory>

namespace kelvarn::tour {

namespace {

// The workspace handle and runner of the stand-in page, destroyed after the page.
class PageParts : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<WorkspaceDatabase> workspace;
    std::unique_ptr<QueryRunner> runner;
};

QStringList visibleColumnsOf(const QStringList& whoisFields) {
    const QList<std::pair<QString, QString>> mapping{
        {QStringLiteral("regDate"), QStringLiteral("createdDate")},
        {QStringLiteral("expDate"), QStringLiteral("expiryDate")},
        {QStringLiteral("registrar"), QStringLiteral("registrar")},
        {QStringLiteral("registryName"), QStringLiteral("registrant")},
        {QStringLiteral("registryEmail"), QStringLiteral("email")},
        {QStringLiteral("status"), QStringLiteral("domainStatus")},
        {QStringLiteral("nameServer"), QStringLiteral("nameServers")},
    };
    QStringList columns;
    for (const auto& [field, key] : mapping) {
        if (whoisFields.contains(field))
            columns.append(key);
    }
    return columns;
}

QPointer<QWidget>& standInPage() {
    static QPointer<QWidget> page;
    return page;
}

} // namespace

void openShellPage(Tour& tour, int page) {
    AppRoot* root = tour.root();
    if (!root->isSignedIn())
        root->onLoginSuccess(QString::number(tour.uid));
    tour.waitUntil([&] { return root->homeShell() && !root->homeShell()->isRestoring(); },
                   QStringLiteral("the home shell"));
    HomeShell* shell = root->homeShell();
    delete standInPage();
    tour.click(QStringLiteral("navItem%1").arg(page));
    if (page != HomeShell::Query)
        return;

    auto* parts = new PageParts;
    const QString uid = *root->userId();
    // The registry lists the most recently opened workspace first: the one the shell has open.
    const Workspace inUse = QCoro::waitFor(listWorkspaces(uid)).first();
    parts->workspace = std::make_unique<WorkspaceDatabase>(uid, inUse.id);
    QCoro::waitFor(parts->workspace->open());
    WorkspaceDatabase& workspace = *parts->workspace;
    parts->runner = std::make_unique<QueryRunner>(
        QueryListStore(workspace.database()),
        standardQueryServices([&workspace](QString key) { return workspace.getSetting(key); }));

    auto* area = shell->findChild<QWidget*>(QStringLiteral("pageArea"));
    for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    const GeneratorState& state = shell->generatorState();
    auto* screen = new QueryScreen(
        workspace, *parts->runner, visibleColumnsOf(state.whoisFields), state.queryTabValue,
        [shell] { shell->showPage(HomeShell::WatchList); }, area);
    parts->setParent(screen);
    area->layout()->addWidget(screen);
    screen->show();
    standInPage() = screen;
}

} // namespace kelvarn::tour
