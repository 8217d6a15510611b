#pragma once

#include "account/LoginPage.h"
#include "shell/HomeShell.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QStackedWidget;

namespace kelvarn {

class WindowManager;
class WorkspaceDatabase;

// The window's one root view: a blank page while the window takes its login size, the login
// page while signed out, the home shell while signed in. It owns the signed-in user's
// workspace database and takes the user from a good login into a claimed workspace and back.
// objectNames: "rootStack", "blankPage"; the pages name themselves.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    AppRoot(WorkspaceDatabase& startupDatabase, WindowManager& windows, QWidget* parent = nullptr);
    ~AppRoot() override;

    bool isSignedIn() const { return m_userDatabase != nullptr; }
    const std::optional<QString>& userId() const { return m_userId; }
    LoginPage* loginPage() const { return m_loginPage; }
    HomeShell* homeShell() const { return m_homeShell; }

    QCoro::Task<void> onLoginSuccess(QString userId);
    QCoro::Task<void> onBackToLogin();

private:
    QCoro::Task<void> closeUserDatabase();
    void showLoginPage();
    void showHomeShell();
    void replacePage(QWidget* page);

    WorkspaceDatabase& m_startupDatabase;
    WindowManager& m_windows;
    QStackedWidget* m_stack = nullptr;
    QPointer<LoginPage> m_loginPage;
    QPointer<HomeShell> m_homeShell;
    std::unique_ptr<WorkspaceDatabase> m_userDatabase;
    std::optional<QString> m_userId;
    bool m_signingIn = false;
};

} // namespace kelvarn
