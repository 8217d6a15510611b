// Stands in for the home shell until it hosts the pages: signs in without the login screen and
// shows one page in the window at the work size.
#include "ShellAccess.h"

#include "Tour.h"

#include "generator/DictionarySettingsView.h"
#include "generator/GeneratorScreen.h"
#include "shell/AppRoot.h"
#include "shell/ApplicationModule.h"
#include "shell/WindowManager.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"

#include <QPointer>

#include <memory>

namespace kelvarn::tour {

namespace {

struct InterimShell {
    std::unique_ptr<WorkspaceDatabase> workspace;
    QString pasteBox;
    QMap<QString, bool> ticks;
    QStringList whoisFields{QStringLiteral("regDate"),       QStringLiteral("expDate"),
                            QStringLiteral("registrar"),     QStringLiteral("registryName"),
                            QStringLiteral("registryEmail"), QStringLiteral("status"),
                            QStringLiteral("nameServer")};
    QString queryTab = QStringLiteral("whois");
    QPointer<QWidget> page;
};

InterimShell& shell() {
    static InterimShell state;
    return state;
}

const QStringList kCommonSuffixes{
    QStringLiteral(".com"), QStringLiteral(".net"),    QStringLiteral(".cc"),
    QStringLiteral(".cn"),  QStringLiteral(".com.cn"), QStringLiteral(".net.cn"),
    QStringLiteral(".top"), QStringLiteral(".xyz"),    QStringLiteral(".vip")};

QCoro::Task<void> openWorkspace(QString uid, bool* done) {
    const QList<Workspace> workspaces = co_await listWorkspaces(uid);
    auto workspace = std::make_unique<WorkspaceDatabase>(uid, workspaces.constFirst().id);
    co_await workspace->open();
    shell().workspace = std::move(workspace);
    *done = true;
}

WorkspaceDatabase& signIn(Tour& tour) {
    if (!shell().workspace) {
        const QString uid = QString::number(tour.uid);
        if (!tour.root()->isSignedIn())
            tour.root()->onLoginSuccess(uid);
        tour.waitUntil([&] { return tour.root()->isSignedIn(); }, QStringLiteral("signed in"),
                       30000);
        bool done = false;
        openWorkspace(uid, &done);
        tour.waitUntil([&] { return done; }, QStringLiteral("the workspace open"));
        for (const QString& suffix : kCommonSuffixes)
            shell().ticks.insert(suffix, false);
    }
    return *shell().workspace;
}

QWidget* show(Tour& tour, QWidget* page) {
    tour.module().windows().apply(WindowSizeClass::work(QSize(1200, 850)));
    delete shell().page;
    shell().page = page;
    page->setGeometry(tour.window().rect());
    page->show();
    page->raise();
    tour.settle();
    return page;
}

} // namespace

QWidget* openShellPage(Tour& tour, int page) {
    WorkspaceDatabase& workspace = signIn(tour);
    if (page != 0)
        throw TourFailure(QStringLiteral("the interim shell shows the generator only"));
    InterimShell& state = shell();
    GeneratorShellLink link{state.pasteBox, state.ticks, kCommonSuffixes, state.whoisFields,
                            state.queryTab};
    return show(tour, new GeneratorScreen(workspace, std::move(link), &tour.window()));
}

QWidget* openSettingsPage(Tour& tour, const QString& key) {
    WorkspaceDatabase& workspace = signIn(tour);
    if (key != QStringLiteral("Dictionary"))
        throw TourFailure(QStringLiteral("the interim shell shows the dictionaries only"));
    return show(tour, new DictionarySettingsView(workspace, &tour.window()));
}

} // namespace kelvarn::tour
