#include "ShellAccess.h"

#include "Tour.h"

#include "DevBackend.h"
#include "shell/AppRoot.h"
#include "ui/NoticeBar.h"

#include <QCheckBox>
#include <QDialog>

namespace kelvarn::tour {

namespace {

// The widget that fills the shell's page area now.
QWidget* currentPage(Tour& tour, const QString& areaName) {
    QWidget* area = tour.require(areaName);
    const QList<QWidget*> pages = area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* page : pages) {
        if (page->isVisible())
            return page;
    }
    return area;
}

// Back into the shell from the login page where the forced update left the tour: the stand-in
// offers this version again, and the user logs in and opens the workspace used last.
void signInAgain(Tour& tour) {
    if (tour.root() && tour.root()->isSignedIn())
        return;
    if (auto* update = tour.find<QDialog>(QStringLiteral("forcedUpdateDialog")))
        update->reject();
    tour.backend->publishRelease(403, QStringLiteral("4.0.3"), 0);
    tour.type(QStringLiteral("loginAccount"), tour.account);
    tour.type(QStringLiteral("loginPassword"), tour.password);
    auto* agree = tour.require<QCheckBox>(QStringLiteral("loginAgree"));
    if (!agree->isChecked())
        agree->click();
    tour.click(QStringLiteral("loginButton"));
    tour.waitUntil(
        [&] {
            return tour.find(QStringLiteral("workspacePicker")) ||
                   tour.find(QStringLiteral("homeShell"));
        },
        QStringLiteral("the workspace picker after logging in again"));
    if (tour.find(QStringLiteral("workspacePicker")))
        tour.click(QStringLiteral("workspaceRow")); // the most recently opened comes first
    tour.waitUntil([&] { return tour.root() && tour.root()->isSignedIn(); },
                   QStringLiteral("the home shell after logging in again"));
    // Past the expiry reminder, which a fresh shell shows after a moment.
    tour.settle(800);
    if (auto* reminder = tour.find<QDialog>(QStringLiteral("expiryReminder")))
        reminder->reject();
}

// A user closes what an earlier step left open before going to another page.
void closeOpenDialogs(Tour& tour) {
    const auto openDialogs = [&] {
        QList<QDialog*> open;
        for (QDialog* dialog : tour.window().findChildren<QDialog*>()) {
            if (dialog->isVisible())
                open.append(dialog);
        }
        return open;
    };
    for (QDialog* dialog : openDialogs())
        dialog->reject();
    tour.waitUntil([&] { return openDialogs().isEmpty(); },
                   QStringLiteral("the open dialogs to close"));
}

} // namespace

void dismissNotice(Tour& tour) {
    if (NoticeBar* bar = NoticeBar::of(&tour.window()))
        bar->hide();
}

QWidget* openShellPage(Tour& tour, int page) {
    signInAgain(tour);
    closeOpenDialogs(tour);
    dismissNotice(tour);
    tour.require(QStringLiteral("homeShell"));
    tour.click(QStringLiteral("navItem%1").arg(page));
    tour.settle();
    return currentPage(tour, QStringLiteral("pageArea"));
}

QWidget* openSettingsPage(Tour& tour, const QString& key) {
    openShellPage(tour, 4);
    tour.click(QStringLiteral("settingsItem") + key);
    tour.settle();
    return currentPage(tour, QStringLiteral("settingsContent"));
}

} // namespace kelvarn::tour
