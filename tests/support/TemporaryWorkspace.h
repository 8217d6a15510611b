#pragma once

#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// An open workspace of a test user in a fresh temporary application folder, closed after the test.
class TemporaryWorkspace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        kelvarn::setAppDataDirOverride(dir.path());
        workspace = kelvarn::WorkspaceDatabase(
            QStringLiteral("10001"), QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"));
        awaitTask(workspace.open());
    }
    void TearDown() override { awaitTask(workspace.close()); }

    QTemporaryDir dir;
    kelvarn::WorkspaceDatabase workspace;
};
