#pragma once

#include "service/ApiEnvelope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kelvarn {

// What the user submits at one login attempt, the password in plain text.
struct LoginAttempt {
    QString account;
    QString password;
    bool agreed = false;
    std::optional<QString> imageCode; // the picture captcha answer, when the captcha is shown
    std::optional<QString> smsCode;   // the SMS code, during device verification
};

// The server's public key for login passwords: one value for the process, empty until fetched.
QString serverPublicKey();
void setServerPublicKey(const QString& key);
// Asks the backend for the key and keeps it when the reply is good; failures are only logged.
QCoro::Task<void> fetchServerPublicKey();

// Sends one login with the device identity and the password enciphered under the server's key.
// Never throws: a key that cannot be used gives Code -1 and "登录异常: " with the parser's
// message; a refused connection gives "网络连接失败，请稍后重试".
QCoro::Task<ApiEnvelope> submitLogin(LoginAttempt attempt);

} // namespace kelvarn
