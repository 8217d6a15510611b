#pragma once

#include <QDir>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

namespace kelvarn {
class AppRoot;
class ApplicationModule;
} // namespace kelvarn

namespace kelvarn::devbackend {
class DevBackend;
} // namespace kelvarn::devbackend

namespace kelvarn::tour {

class TourFailure : public std::runtime_error {
public:
    explicit TourFailure(const QString& what)
        : std::runtime_error(what.toStdString()) {}
};

// What every step of the tour works with: the real window with the application in it, the
// stand-in backend's account and console, and a few ways to act and wait like a user.
class Tour {
public:
    Tour(QWidget& window, ApplicationModule& module, QString backendUrl);

    QWidget& window() const { return m_window; }
    ApplicationModule& module() const { return m_module; }
    AppRoot* root() const;
    const QString& backendUrl() const { return m_backendUrl; }

    // The demo account that the stand-in backend knows.
    QString account;
    QString password;
    qint64 uid = 0;
    // The stand-in backend itself, for steps that change what it offers.
    devbackend::DevBackend* backend = nullptr;
    // host:port of the loopback WHOIS fake, for steps that run lookups.
    QString whoisServer;

    // The text after marker on the stand-in's newest console line holding it (SMS codes,
    // captcha answers); empty when none.
    QString consoleValue(const QString& marker) const;
    void appendConsole(const QString& line);

    // The visible widget of type T named name in the window or any of its dialogs.
    template <typename T = QWidget> T* find(const QString& name) const {
        for (QWidget* top : topLevels()) {
            if (top->objectName() == name && qobject_cast<T*>(top))
                return qobject_cast<T*>(top);
            for (T* child : top->findChildren<T*>(name)) {
                if (child->isVisible())
                    return child;
            }
        }
        return nullptr;
    }
    template <typename T = QWidget> T* require(const QString& name, int timeoutMs = 10000) const {
        T* found = nullptr;
        waitUntil([&] { return (found = find<T>(name)) != nullptr; }, name, timeoutMs);
        return found;
    }

    // Runs the event loop until condition holds; throws TourFailure naming what after timeoutMs.
    void waitUntil(const std::function<bool()>& condition, const QString& what,
                   int timeoutMs = 10000) const;
    // Lets pending events, timers and repaints run for ms.
    void settle(int ms = 150) const;
    void click(const QString& name) const;
    void type(const QString& name, const QString& text) const;

    // The window with every dialog shown above it, at a device pixel ratio of 1.
    QImage capture() const;

private:
    QList<QWidget*> topLevels() const;

    QWidget& m_window;
    ApplicationModule& m_module;
    QString m_backendUrl;
    mutable std::mutex m_consoleMutex;
    QStringList m_console;
};

// One screen state: the steps run in the order of their file names, each going on from where
// the previous one left the application, and each picture is written under its file name.
struct TourStep {
    QString fileName; // e.g. "01-login.png"
    std::function<void(Tour&)> reach;
};

// Adds steps from a file of steps at start-up: `const tour::StepRegistration steps{{...}};`.
struct StepRegistration {
    explicit StepRegistration(std::initializer_list<TourStep> steps);
};
QList<TourStep> registeredSteps(); // in file-name order

} // namespace kelvarn::tour
