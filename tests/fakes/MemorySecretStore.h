#pragma once

#include "account/SecretStore.h"

#include <QHash>

#include <stdexcept>

namespace kelvarn::fakes {

// An in-memory secret store whose writes can be made to fail or to be lost, in place of the
// machine's credential store.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<QString> read(QString key) override { co_return values.value(key); }
    QCoro::Task<void> write(QString key, QString value) override {
        if (failWrites)
            throw std::runtime_error("store locked");
        if (!loseWrites)
            values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override {
        values.remove(key);
        co_return;
    }

    QHash<QString, QString> values;
    bool failWrites = false;
    bool loseWrites = false;
};

} // namespace kelvarn::fakes
