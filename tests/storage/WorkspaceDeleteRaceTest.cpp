// A workspace deleted by this process while another process, whose picker listed it a moment
// ago, claims it. Whoever locks first wins: the claim (the deletion then changes nothing) or the
// deletion (the claim then finds the data gone). The claimer's folder never vanishes under it.

#include "storage/AppDataDir.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceRegistry.h"
#include "support/AwaitTask.h"
#include "support/TestChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

const QString uid = QStringLiteral("2002");

QString dataFileIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("whois.sqlite"));
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The other process: on "go" it claims the workspace until it holds it (bounded in tries and
// time), says whether the workspace's data was there, and on the next line says whether its
// folder, its lock file and what it found are all still in place.
int claimWhileDeleted(const QStringList& arguments) {
    setAppDataDirOverride(arguments.value(0));
    const QString id = arguments.value(1);
    const QString folder = StoragePaths::workspaceFolder(uid, id);
    QTextStream input(stdin);
    say("ready");
    if (input.readLine() != u"go")
        return 2;
    bool claimed = false;
    QElapsedTimer trying;
    trying.start();
    for (int attempt = 0; !claimed && attempt < 20000 && trying.elapsed() < 10000; ++attempt)
        claimed = awaitTask(claimWorkspace(uid, id));
    if (!claimed) {
        say("unclaimed");
        return 0;
    }
    const bool hadData = QFile::exists(dataFileIn(folder));
    say(hadData ? "claimed-with-data" : "claimed-empty");
    input.readLine(); // the deletion has returned
    const bool intact = QDir(folder).exists() && QFile::exists(StoragePaths::lockFileIn(folder)) &&
                        QFile::exists(dataFileIn(folder)) == hadData;
    say(intact ? "intact" : "lost");
    releaseCurrentWorkspaceLock();
    return 0;
}

const testchild::Registration claimer("claim-while-deleted", claimWhileDeleted);

QByteArray nextLine(QProcess& process) {
    while (!process.canReadLine() && process.waitForReadyRead(15000)) {
    }
    return process.readLine().trimmed();
}

struct WorkspaceDeleteRace : testing::Test {
    QTemporaryDir dir;
    void SetUp() override { setAppDataDirOverride(dir.path()); }
    void TearDown() override { setAppDataDirOverride({}); }
};

TEST_F(WorkspaceDeleteRace, AClaimFromAnotherProcessEitherWinsOrFindsTheWorkspaceGone) {
    // How long this process waits after the go before it deletes, so that either side may be
    // first; a claim that fails costs the other process well under a millisecond.
    const int delaysUs[] = {0, 300, 1000, 3000, 0, 100, 2000, 10000};
    int claimsFirst = 0;
    int deletionsFirst = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int round = 0; round < 16 && elapsed.elapsed() < 60000; ++round) {
        const Workspace workspace = awaitTask(createWorkspace(uid, {}));
        const QString folder = StoragePaths::workspaceFolder(uid, workspace.id);
        QFile data(dataFileIn(folder));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.close();

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    testchild::argumentsFor("claim-while-deleted", {dir.path(), workspace.id}));
        ASSERT_EQ(nextLine(other), "ready");
        other.write("go\n");
        other.waitForBytesWritten(5000);
        QThread::usleep(static_cast<unsigned long>(delaysUs[round % std::size(delaysUs)]));
        const bool deleted = awaitTask(deleteWorkspace(uid, workspace.id));
        const QByteArray claim = nextLine(other);

        bool listed = false;
        for (const Workspace& w : awaitTask(listWorkspaces(uid)))
            listed = listed || w.id == workspace.id;
        ++(deleted ? deletionsFirst : claimsFirst);
        if (deleted) {
            EXPECT_EQ(claim, "claimed-empty") << "round " << round;
            EXPECT_FALSE(listed) << "round " << round;
        } else {
            EXPECT_EQ(claim, "claimed-with-data") << "round " << round;
            EXPECT_TRUE(listed) << "round " << round;
            EXPECT_TRUE(QFile::exists(dataFileIn(folder))) << "round " << round;
        }
        other.write("next\n");
        EXPECT_EQ(nextLine(other), "intact") << "round " << round;
        EXPECT_TRUE(other.waitForFinished(15000));
        if (HasFailure())
            break;
    }
    // Which side came first is up to the scheduler; the counts show how both were exercised.
    RecordProperty("claims_first", claimsFirst);
    RecordProperty("deletions_first", deletionsFirst);
}

} // namespace
