#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace kelvarn {

// What logout needs from the signed-in shell: the workspace's user_uid setting and the way back
// to the login page (which closes the workspace and releases its lock).
struct LogoutContext {
    std::function<QCoro::Task<QString>()> readUserUid;
    std::function<QCoro::Task<void>(QString)> writeUserUid;
    std::function<void()> backToLogin;
};

// Tells the backend (its answer and failures are ignored), then ends the session locally:
// empties the token and user_uid and returns to the login page.
QCoro::Task<void> logout(LogoutContext context);

} // namespace kelvarn
