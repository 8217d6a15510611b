#pragma once

#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A database file in a fresh temporary folder, open for the test and closed after it.
struct TemporaryDatabaseTest : testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<kelvarn::Database> db;

    QString path() const { return dir.filePath(QStringLiteral("sub/test.db")); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = awaitTask(kelvarn::Database::open(path()));
    }
    void TearDown() override {
        if (db)
            awaitTask(db->close());
    }
};
