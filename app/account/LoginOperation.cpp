/*
 * Keeps the process-wide server public key and turns a LoginAttempt into one backend login
 * request. It adds the cached device identity and the password enciphered under that key.
 */
#include "account/LoginOperation.h"

#include "account/DeviceIdentity.h"
#include "account/LoginPassword.h"
#include "service/BackendEndpoints.h"

#include <QDebug>

namespace kelvarn {

namespace {

QString& publicKeyValue() {
    // A function-local static is constructed on first use, so the key exists before any caller
    // reads it.
    static QString key;
    return key;
}

} // namespace

QString serverPublicKey() {
    return publicKeyValue();
}

void setServerPublicKey(const QString& key) {
    publicKeyValue() = key;
}

QCoro::Task<void> fetchServerPublicKey() {
    const ApiEnvelope reply = co_await backend::publicKey();
    if (isServiceOk(reply)) {
        setServerPublicKey(reply.value(QStringLiteral("PublicKey")).toString());
        co_return;
    }
    // On a failed reply the earlier key stays in place, which is empty if none was fetched yet.
    qDebug().noquote() << QStringLiteral("解析异常: ") + reply.msg();
}

QCoro::Task<ApiEnvelope> submitLogin(LoginAttempt attempt) {
    backend::LoginRequest request;
    request.account = attempt.account;
    request.agreed = attempt.agreed;
    request.imageCode = std::move(attempt.imageCode);
    request.smsCode = std::move(attempt.smsCode);
    // The device identity is awaited before enciphering, so an unusable key still returns only
    // after both values are cached.
    request.deviceIdentifier = co_await getDeviceIdentifier();
    request.deviceName = co_await getDeviceName();
    try {
        request.encipheredPassword = encipherLoginPassword(serverPublicKey(), attempt.password);
    } catch (const std::exception& error) {
        co_return ApiEnvelope::failure(QStringLiteral("登录异常: ") +
                                       QString::fromUtf8(error.what()));
    }
    co_return co_await backend::login(std::move(request));
}

} // namespace kelvarn
