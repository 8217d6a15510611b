/*
 * Runs the built kelvarn-cli binary as a child process against the fixture's backend, then checks
 * its exit code and the JSON it printed. runCli copies the system environment and sets
 * KELVARN_API_BASE in the copy, so a test can aim a run at another address. Here, reply code
 * 100000 ends with exit 0 and 100002 with exit 1. Names given to deletion-times are lower-cased
 * and merged before one entry is printed for each.
 */
#include "DevBackendFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

class ApiCommandsTest : public DevBackendFixture {
protected:
    // Runs kelvarn-cli against the stand-in; returns the exit code and the JSON it printed.
    std::pair<int, QJsonObject> runCli(const QStringList& args, QString apiBase = {}) {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELVARN_API_BASE"),
                           apiBase.isEmpty() ? backend().baseUrl() : apiBase);
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"), args);
        // Allows the child up to 60 seconds to finish.
        EXPECT_TRUE(cli.waitForFinished(60000));
        // Output that is not a JSON object yields an empty object, so the checks fail instead of
        // crashing.
        return {cli.exitCode(), QJsonDocument::fromJson(cli.readAllStandardOutput()).object()};
    }
};

TEST_F(ApiCommandsTest, ApiGetPrintsTheNormalisedReply) {
    const auto [code, reply] =
        runCli({QStringLiteral("api"), QStringLiteral("get"),
                QStringLiteral("/v50/other/sensitiveword"), QStringLiteral("dictVersion=none")});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reply.value(QStringLiteral("Code")).toInt(), 100000);
    EXPECT_FALSE(reply.value(QStringLiteral("Version")).toString().isEmpty());
}

TEST_F(ApiCommandsTest, ApiPostOfAServiceErrorFails) {
    const auto [code, reply] =
        runCli({QStringLiteral("api"), QStringLiteral("post"),
                QStringLiteral("/v50/user/extendauth"), QStringLiteral("deviceIdentifier=x")});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(reply.value(QStringLiteral("Code")).toInt(), 100002);
}

TEST_F(ApiCommandsTest, DeletionTimesPrintOneEntryPerNormalisedName) {
    const auto [code, reply] =
        runCli({QStringLiteral("deletion-times"), QStringLiteral("Example.COM"),
                QStringLiteral("example.com"), QStringLiteral("b.cn")});
    EXPECT_EQ(code, 0);
    // Example.COM and example.com merge into one key. QJsonObject keeps its keys sorted, so b.cn
    // comes first.
    EXPECT_EQ(reply.keys(), (QStringList{QStringLiteral("b.cn"), QStringLiteral("example.com")}));
    EXPECT_TRUE(
        reply.value(QStringLiteral("b.cn")).toObject().value(QStringLiteral("success")).toBool());
}

TEST_F(ApiCommandsTest, DeletionTimesFailWhenTheBackendAnswersNone) {
    // Port 9 on the loopback refuses at once: every name fails and the command says so.
    const auto [code, reply] =
        runCli({QStringLiteral("deletion-times"), QStringLiteral("a.com"), QStringLiteral("b.cn")},
               QStringLiteral("http://127.0.0.1:9"));
    // With no name resolved the exit code is 1, yet each name still gets its own entry.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(reply.keys(), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.cn")}));
    EXPECT_FALSE(
        reply.value(QStringLiteral("a.com")).toObject().value(QStringLiteral("success")).toBool());
}

} // namespace
