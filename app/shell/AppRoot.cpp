/*
 * Moves the root stack between the login page and the home shell. A login callback runs
 * onLoginSuccess: it closes any open user database, gives back the workspace lock, lets the user
 * pick a workspace, opens that workspace's database and begins the session, and only then keeps
 * the database and shows the shell. The shell's back-to-login callback runs onBackToLogin, which
 * closes the database, releases the lock and shows the login page again. The shell borrows
 * m_userDatabase, so closeUserDatabase deletes the shell before closing the database.
 */
#include "shell/AppRoot.h"

#include "account/LoginPage.h"
#include "shell/HomeShell.h"
#include "shell/WindowManager.h"
#include "shell/WorkspaceSelection.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceSignIn.h"
#include "ui/NoticeBar.h"

#include <QDebug>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace

AppRoot::AppRoot(WorkspaceDatabase& startupDatabase, WindowManager& windows, QWidget* parent)
    : QWidget(parent)
    , m_startupDatabase(startupDatabase)
    , m_windows(windows)
    , m_stack(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("appRoot"));
    m_stack->setObjectName(QStringLiteral("rootStack"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    auto* blank = new QWidget(m_stack);
    blank->setObjectName(QStringLiteral("blankPage"));
    m_stack->addWidget(blank);
    // Initialising: the blank page stands until the window has its login size.
    m_windows.apply(WindowSizeClass::login());
    showLoginPage();
}

AppRoot::~AppRoot() {
    // The window closed: the workspace database closes with its owner; the lock goes now rather
    // than at process exit, so that nothing stays locked if the process lives on.
    m_userDatabase.reset();
    releaseCurrentWorkspaceLock();
}

QCoro::Task<void> AppRoot::onLoginSuccess(QString userId) {
    // A second login that arrives while the first is still in the workspace steps is dropped.
    if (m_signingIn)
        co_return;
    m_signingIn = true;
    QPointer<AppRoot> self(this);
    try {
        co_await closeUserDatabase();
        if (!self)
            co_return;
        releaseCurrentWorkspaceLock();
        const std::optional<QString> workspaceId = co_await selectWorkspace(userId, this);
        if (!self)
            co_return;
        // An empty choice leads back to the login page; m_signingIn is cleared first because the
        // co_return below skips the reset at the end.
        if (!workspaceId) {
            m_signingIn = false;
            co_await onBackToLogin();
            co_return;
        }
        // The database stays in a local until the session has begun; if open or
        // beginWorkspaceSession throws, the local destroys it and m_userDatabase stays empty, so
        // isSignedIn stays false.
        auto database = std::make_unique<WorkspaceDatabase>(userId, *workspaceId);
        co_await database->open();
        if (!self)
            co_return;
        co_await beginWorkspaceSession(*database, userId);
        if (!self)
            co_return;
        m_userDatabase = std::move(database);
        m_userId = userId;
        showHomeShell();
        m_windows.apply(WindowSizeClass::work(m_windows.workSize()));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // The workspace could not be opened: stay signed out, with the lock given back.
        releaseCurrentWorkspaceLock();
        NoticeBar::post(this, {QStringLiteral("打开工作空间失败: ") + errorText(error),
                               Notice::kResult,
                               true,
                               {},
                               {}});
    }
    // Reached after success and after a caught failure; a destroyed root is not touched.
    if (self)
        m_signingIn = false;
}

QCoro::Task<void> AppRoot::onBackToLogin() {
    QPointer<AppRoot> self(this);
    co_await closeUserDatabase();
    if (!self)
        co_return;
    releaseCurrentWorkspaceLock();
    m_windows.apply(WindowSizeClass::login());
    m_userId.reset();
    showLoginPage();
}

QCoro::Task<void> AppRoot::closeUserDatabase() {
    if (!m_userDatabase)
        co_return;
    // Moving the pointer out first makes isSignedIn false at once and makes a repeated call do
    // nothing while the close is awaited.
    std::unique_ptr<WorkspaceDatabase> closing = std::move(m_userDatabase);
    // The shell borrows the database: it goes before the database closes.
    if (m_homeShell) {
        m_stack->removeWidget(m_homeShell);
        // Deleted at once rather than later, since the database it uses is closed right after;
        // m_homeShell, a QPointer, becomes null.
        delete m_homeShell;
    }
    try {
        co_await closing->close();
    } catch (const std::exception& error) {
        // A failed close is only logged; the caller goes on as if the database were closed.
        qWarning().noquote() << "Closing the workspace database failed:" << errorText(error);
    }
}

void AppRoot::showLoginPage() {
    auto* page = new LoginPage(
        m_startupDatabase,
        [self = QPointer<AppRoot>(this)](const QString& userId) {
            if (self)
                self->onLoginSuccess(userId);
        },
        m_stack);
    m_loginPage = page;
    replacePage(page);
}

void AppRoot::showHomeShell() {
    auto* shell = new HomeShell(
        *m_userDatabase,
        m_userId.value_or(QString()).isEmpty() ? QStringLiteral("用户") : *m_userId,
        [self = QPointer<AppRoot>(this)] {
            if (self)
                self->onBackToLogin();
        },
        m_stack);
    m_homeShell = shell;
    replacePage(shell);
}

void AppRoot::replacePage(QWidget* page) {
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // Pages keep no state once another one shows; the blank page stays at index 0.
    while (m_stack->count() > 2) {
        QWidget* old = m_stack->widget(1);
        m_stack->removeWidget(old);
        old->deleteLater();
    }
}

} // namespace kelvarn
