#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <memory>

class QApplication;
class QWidget;

namespace kelvarn {

class AppRoot;
class WindowManager;
class WorkspaceDatabase;

// The application inside the window the host made: prepares the window, opens the shared
// database, starts the promotion and sensitive-word services and mounts the root view.
class ApplicationModule {
public:
    explicit ApplicationModule(QWidget& window);
    ~ApplicationModule();
    ApplicationModule(const ApplicationModule&) = delete;
    ApplicationModule& operator=(const ApplicationModule&) = delete;

    // The start-up sequence; the window shows (blank) before the databases are ready.
    QCoro::Task<void> start();

    WindowManager& windows() const { return *m_windows; }
    AppRoot* root() const;

private:
    QWidget& m_window;
    std::unique_ptr<WindowManager> m_windows;
    std::unique_ptr<WorkspaceDatabase> m_startupDatabase;
    QPointer<AppRoot> m_root;
};

// What the module needs once per process before any window shows: --data-dir DIR from the
// arguments, the Chinese locale with Qt's own Chinese texts, and the look.
void prepareApplication(QApplication& application, const QStringList& arguments);

// The module's entry point: the whole program in the host's window, until the window closes.
int runApplication(QApplication& application, QWidget& window, const QStringList& arguments);

} // namespace kelvarn
