#pragma once

#include "storage/Database.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

// A database file with the shared tables this folder's services use, created as the installation's
// shared database creates them.
inline std::shared_ptr<kelvarn::Database> openSharedTables(const QString& path) {
    auto database = QCoro::waitFor(kelvarn::Database::open(path));
    QCoro::waitFor(database->run([](kelvarn::SqlConnection& c) {
        c.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ad_cache (plat INTEGER PRIMARY KEY, data TEXT NOT NULL, "
            "beta TEXT NOT NULL DEFAULT '', update_time INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS sensitive_words (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "word TEXT NOT NULL, word_type INTEGER NOT NULL DEFAULT 1, is_check INTEGER NOT NULL "
            "DEFAULT 0, create_time INTEGER NOT NULL DEFAULT 0);"));
    }));
    return database;
}
