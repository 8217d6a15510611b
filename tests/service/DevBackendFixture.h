#pragma once

#include "DevBackend.h"
#include "service/ApiEnvelope.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>

namespace httplib {
struct Response;
} // namespace httplib

// One stand-in backend per test program (its RSA key takes a moment to make), on a free loopback
// port, with its console captured so that tests can read SMS codes and captcha answers.
class DevBackendFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static kelvarn::devbackend::DevBackend& backend() { return *backend_; }
    // The stand-in's state folder (its users, release archive, promotions).
    static QString stateDir();
    // The text after `marker` on the newest console line that contains it.
    static QString lastConsoleValue(const QString& marker);

    // One login with the password enciphered under the given public key.
    static kelvarn::ApiEnvelope loginWithKey(const QString& publicKey, const QString& account,
                                             const QString& password, const QString& device,
                                             std::optional<QString> imageCode = {},
                                             std::optional<QString> smsCode = {});

    // The replies of a sign-in; the SMS steps stay empty when the device was known already.
    struct SignInSteps {
        kelvarn::ApiEnvelope first;
        kelvarn::ApiEnvelope smsSent;
        kelvarn::ApiEnvelope verified;
        QString token; // the session's access token afterwards
    };
    // Signs in, through the SMS check of a new device, and keeps the token in the session.
    static SignInSteps signIn(const QString& account, const QString& password,
                              const QString& device, qint64 uid);

    // A page of the stand-in backend by its full address; nothing when it cannot be fetched.
    static std::shared_ptr<httplib::Response> fetch(const QString& url);

private:
    static std::unique_ptr<kelvarn::devbackend::DevBackend> backend_;
    static QStringList console_;
    static std::mutex consoleMutex_;
};
