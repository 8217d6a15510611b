#pragma once

#include "storage/Database.h"
#include "storage/SharedDatabase.h"
#include "support/AwaitTask.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

// A database file with the shared tables this folder's services use, created by the installation's
// own shared-database migration.
inline std::shared_ptr<kelvarn::Database> openSharedTables(const QString& path) {
    auto database = awaitTask(kelvarn::Database::open(path));
    awaitTask(database->transaction(
        [](kelvarn::SqlConnection& c) { kelvarn::SharedDatabase::migrate(c); }));
    return database;
}
