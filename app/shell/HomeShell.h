#pragma once

#include <QWidget>

#include <functional>

namespace kelvarn {

class WorkspaceDatabase;

// What the signed-in user works in: navigation, the five pages, the shared state of the pages.
// objectName "homeShell".
class HomeShell : public QWidget {
    Q_OBJECT
public:
    HomeShell(WorkspaceDatabase& database, QString displayName, std::function<void()> onBackToLogin,
              QWidget* parent = nullptr);

private:
    WorkspaceDatabase& m_database;
    QString m_displayName;
    std::function<void()> m_onBackToLogin;
};

} // namespace kelvarn
