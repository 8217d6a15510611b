/*
 * Ends a session: reads the stored user_uid, passes it with the device identifier to
 * backend::logout, then empties the in-memory access token and the stored user_uid and hands
 * control back to the login page. The token is emptied only after the backend call returns, and a
 * failed user_uid write is logged without stopping the return to login.
 */
#include "account/Logout.h"

#include "account/DeviceIdentity.h"
#include "account/SessionStore.h"
#include "service/BackendEndpoints.h"

#include <QDebug>

#include <exception>

namespace kelvarn {

namespace {

QCoro::Task<qint64> storedUserId(const LogoutContext& context) {
    bool ok = false;
    QString text;
    try {
        text = co_await context.readUserUid();
    } catch (const std::exception& e) {
        qWarning().noquote() << "登出时读取 user_uid 失败:" << QString::fromUtf8(e.what());
    }
    // A failed read leaves text empty, and empty or non-numeric text gives ok false, so the
    // backend is then told uid 0.
    const qint64 uid = text.trimmed().toLongLong(&ok);
    co_return ok ? uid : 0;
}

} // namespace

QCoro::Task<void> logout(LogoutContext context) {
    const qint64 uid = co_await storedUserId(context);
    co_await backend::logout(uid, co_await getDeviceIdentifier());
    SessionStore::instance().clearAccessToken();
    try {
        co_await context.writeUserUid(QString());
    } catch (const std::exception& e) {
        qWarning().noquote() << "登出时清除 user_uid 失败:" << QString::fromUtf8(e.what());
    }
    context.backToLogin();
}

} // namespace kelvarn
