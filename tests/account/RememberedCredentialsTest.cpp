/*
 * Tests RememberedCredentials over an in-memory secret store. Saving with true stores the account
 * and password, saving with false empties the store, and load returns a value only when both are
 * present. The store's failWrites and loseWrites flags check that save returns false both when a
 * write fails and when the values are not kept.
 */
#include "account/RememberedCredentials.h"
#include "fakes/MemorySecretStore.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

using namespace kelvarn;

using fakes::MemorySecretStore;

TEST(RememberedCredentials, SaveLoadAndClear) {
    MemorySecretStore store;
    RememberedCredentials credentials(store);
    EXPECT_TRUE(awaitTask(credentials.save(true, QStringLiteral("alice"), QStringLiteral("pw"))));
    const auto loaded = awaitTask(credentials.load());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->account, QStringLiteral("alice"));
    EXPECT_EQ(loaded->password, QStringLiteral("pw"));
    // The loaded record also carries a placeholder made of 35 copies of one character.
    EXPECT_EQ(loaded->placeholder.size(), 35);
    EXPECT_EQ(loaded->placeholder, QString(35, loaded->placeholder.front()));

    EXPECT_TRUE(awaitTask(credentials.save(false, QStringLiteral("alice"), QStringLiteral("pw"))));
    EXPECT_TRUE(store.values.isEmpty());
    EXPECT_FALSE(awaitTask(credentials.load()).has_value());
}

TEST(RememberedCredentials, OnlyAnAccountStoredLoadsNothing) {
    MemorySecretStore store;
    // Only the account key is stored; with no password, load returns nothing.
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
