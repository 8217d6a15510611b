#pragma once

#include "account/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kelvarn {

// What the login page puts into the password field while a remembered password stands behind
// it: a fixed text of 35 identical characters.
QString rememberedPasswordPlaceholder();

struct RememberedLogin {
    QString account;
    QString placeholder;
    QString password;
};

// The account and password of the last login with "remember" ticked, kept in a secret store.
class RememberedCredentials {
public:
    explicit RememberedCredentials(SecretStore& store)
        : store_(store) {}

    // remember set: writes both and returns true only when both read back unchanged.
    // remember cleared: deletes both and returns true.
    QCoro::Task<bool> save(bool remember, QString account, QString password);
    // Both values when both are stored and non-empty; otherwise nothing.
    QCoro::Task<std::optional<RememberedLogin>> load();

private:
    QCoro::Task<bool> persist(QString account, QString password);
    QCoro::Task<void> clear();

    SecretStore& store_;
};

// The process's store: the platform's secure credential store, unless a store was put in its
// place (tests and the screenshot tour keep their secrets in memory).
SecretStore& platformSecretStore();
// Puts store in the platform store's place; nullptr gives the platform store back.
void setSecretStoreOverride(SecretStore* store);

} // namespace kelvarn
