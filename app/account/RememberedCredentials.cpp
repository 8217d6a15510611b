/*
 * Keeps the last remembered login account and password under two fixed keys in a SecretStore,
 * which is the static keychain store unless an override is set. save either writes both values and
 * reads them back to confirm, or removes both. load hands back the real password together with the
 * placeholder meant for the password field. Store exceptions are caught and logged rather than
 * passed to the caller, so persist and load then answer false or nothing.
 */
#include "account/RememberedCredentials.h"

#include "account/KeychainSecretStore.h"
#include "service/ExceptionText.h"

#include <QDebug>

#include <exception>

namespace kelvarn {

namespace {

const QString accountKey = QStringLiteral("remembered_login_account");
const QString passwordKey = QStringLiteral("remembered_login_password");

// Not owned; while it is set, platformSecretStore returns it instead of the static keychain store.
SecretStore* storeOverride = nullptr;

} // namespace

QString rememberedPasswordPlaceholder() {
    return QString(35, u'•');
}

SecretStore& platformSecretStore() {
    static KeychainSecretStore store;
    return storeOverride ? *storeOverride : store;
}

void setSecretStoreOverride(SecretStore* store) {
    storeOverride = store;
}

QCoro::Task<bool> RememberedCredentials::save(bool remember, QString account, QString password) {
    if (remember)
        co_return co_await persist(std::move(account), std::move(password));
    // clear logs its own failures and never throws, so forgetting always reports true.
    co_await clear();
    co_return true;
}

QCoro::Task<bool> RememberedCredentials::persist(QString account, QString password) {
    std::exception_ptr error;
    try {
        co_await store_.write(accountKey, account);
        co_await store_.write(passwordKey, password);
        const QString storedAccount = co_await store_.read(accountKey);
        const QString storedPassword = co_await store_.read(passwordKey);
        // A store that accepts the writes but reads back different values makes save report false.
        co_return storedAccount == account&& storedPassword == password;
    } catch (...) {
        error = std::current_exception();
    }
    qWarning().noquote() << "Failed to persist remembered credentials:" << exceptionText(error);
    co_return false;
}

QCoro::Task<void> RememberedCredentials::clear() {
    std::exception_ptr error;
    try {
        co_await store_.remove(accountKey);
        co_await store_.remove(passwordKey);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "Failed to clear remembered credentials:" << exceptionText(error);
}

QCoro::Task<std::optional<RememberedLogin>> RememberedCredentials::load() {
    std::exception_ptr error;
    try {
        const QString account = co_await store_.read(accountKey);
        const QString password = co_await store_.read(passwordKey);
        // If either value is empty, nothing counts as remembered, so a half-written pair is never
        // offered.
        if (account.isEmpty() || password.isEmpty())
            co_return std::nullopt;
        co_return RememberedLogin{account, rememberedPasswordPlaceholder(), password};
    } catch (...) {
        error = std::current_exception();
    }
    qWarning().noquote() << "Failed to load remembered credentials:" << exceptionText(error);
    co_return std::nullopt;
}

} // namespace kelvarn
