#pragma once

#include "account/SecretStore.h"

namespace kelvarn {

// The platform's secure credential store (Windows Credential Manager, the Secret Service on
// Linux) through QtKeychain. It never falls back to a plain file.
class KeychainSecretStore final : public SecretStore {
public:
    QCoro::Task<QString> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
};

} // namespace kelvarn
