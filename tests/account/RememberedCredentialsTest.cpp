#include "account/RememberedCredentials.h"
#include "support/AwaitTask.h"

#include <QHash>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvarn;

namespace {

// An in-memory secret store whose writes can be made to fail or to be lost.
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

} // namespace

TEST(RememberedCredentials, SaveLoadAndClear) {
    MemorySecretStore store;
    RememberedCredentials credentials(store);
    EXPECT_TRUE(awaitTask(credentials.save(true, QStringLiteral("alice"), QStringLiteral("pw"))));
    const auto loaded = awaitTask(credentials.load());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->account, QStringLiteral("alice"));
    EXPECT_EQ(loaded->password, QStringLiteral("pw"));
    EXPECT_EQ(loaded->placeholder.size(), 35);
    EXPECT_EQ(loaded->placeholder, QString(35, loaded->placeholder.front()));

    EXPECT_TRUE(awaitTask(credentials.save(false, QStringLiteral("alice"), QStringLiteral("pw"))));
    EXPECT_TRUE(store.values.isEmpty());
    EXPECT_FALSE(awaitTask(credentials.load()).has_value());
}

TEST(RememberedCredentials, OnlyAnAccountStoredLoadsNothing) {
    MemorySecretStore store;
    store.values.insert(QStringLiteral("remembered_login_account"), QStringLiteral("alice"));
    EXPECT_FALSE(awaitTask(RememberedCredentials(store).load()).has_value());
}

TEST(RememberedCredentials, SaveReportsAStoreThatFailsOrDoesNotKeepTheValues) {
    MemorySecretStore failing;
    failing.failWrites = true;
    EXPECT_FALSE(awaitTask(
        RememberedCredentials(failing).save(true, QStringLiteral("a"), QStringLiteral("p"))));
    MemorySecretStore forgetful;
    forgetful.loseWrites = true;
    EXPECT_FALSE(awaitTask(
        RememberedCredentials(forgetful).save(true, QStringLiteral("a"), QStringLiteral("p"))));
}
