#pragma once

#include "query/QueryListStore.h"
#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvarn::querytest {

// An open workspace in a temporary application folder with its query list, plus direct reads
// and writes of columns the store does not hand out (query_state).
class QueryListFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void add(const QStringList& names) { awaitTask(store->addNames(names)); }
    QString stateOf(const QString& domain);
    qint64 idOf(const QString& domain);
    // Sets columns of one row directly, e.g. {"query_state", "done"}, {"reg_status", 5}.
    void setColumns(const QString& domain, const QVariantMap& values);
    void exec(const QString& sql);

    QTemporaryDir dir;
    WorkspaceDatabase workspace;
    std::shared_ptr<Database> database;
    std::optional<QueryListStore> store;
};

} // namespace kelvarn::querytest
