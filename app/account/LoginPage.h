#pragma once

#include <QWidget>

#include <functional>

namespace kelvarn {

class WorkspaceDatabase;

// The sign-in screen. objectName "loginPage".
class LoginPage : public QWidget {
    Q_OBJECT
public:
    using LoginSucceeded = std::function<void(const QString& userId)>;

    LoginPage(WorkspaceDatabase& startupDatabase, LoginSucceeded onLoginSuccess,
              QWidget* parent = nullptr);

private:
    WorkspaceDatabase& m_startupDatabase;
    LoginSucceeded m_onLoginSuccess;
};

} // namespace kelvarn
