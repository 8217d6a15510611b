#pragma once

#include "DevBackend.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

// One stand-in backend per test program (its RSA key takes a moment to make), on a free loopback
// port, with its console captured so that tests can read SMS codes and captcha answers.
class DevBackendFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static kelvarn::devbackend::DevBackend& backend() { return *backend_; }
    // The text after `marker` on the newest console line that contains it.
    static QString lastConsoleValue(const QString& marker);

private:
    static std::unique_ptr<kelvarn::devbackend::DevBackend> backend_;
    static QStringList console_;
    static std::mutex consoleMutex_;
};

// RSA-OAEP (SHA-256) under the Base64 DER public key, as the login page enciphers passwords.
QString encipherForLogin(const QString& publicKeyBase64, const QString& password);
