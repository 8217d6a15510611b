// Deletion times asked of a scripted backend on the loopback interface: a request that fails in
// any way fails every name of it, and only a good answer can say that a name is not listed.

#include "query/DeletionTimeClient.h"
#include "fakes/ClosedLoopbackPort.h"
#include "fakes/FakeRdapServer.h"
#include "support/AwaitTask.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// File-scope so that the plain function used as the Qt message handler can reach it. Each test
// clears it before asking.
QStringList debugLines;

void collectDebugLine(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Type and context are ignored, so messages of every level are counted.
    debugLines.append(message);
}

// The backend's wire envelope around a payload object.
QByteArray wire(const QByteArray& payload) {
    // The envelope's own Code is 10000 with an empty Msg. A service error is given by the Code
    // inside the payload, e.g. wire("{}") gives {"Code":10000,"Msg":"","Data":{}}.
    return R"({"Code":10000,"Msg":"","Data":)" + payload + "}";
}

class DeletionTimeClientTest : public testing::Test {
protected:
    // The fake must listen first so that its port is known when KELVARN_API_BASE is set. The
    // previous handler is kept so that TearDown can restore it.
    void SetUp() override {
        ASSERT_TRUE(backend.listen());
        pointAt(backend.port());
        debugLines.clear();
        previousHandler = qInstallMessageHandler(collectDebugLine);
    }
    // Unsetting the variable keeps later tests from sending requests to this fixture's port.
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        qunsetenv("KELVARN_API_BASE");
    }
    static void pointAt(quint16 port) {
        qputenv("KELVARN_API_BASE", "http://127.0.0.1:" + QByteArray::number(port));
    }
    QHash<QString, LookupResult> ask() {
        // "B.net" is asked in upper case, and its result is looked up as "b.net", so names come
        // back lower-cased.
        return awaitTask(lookupDeletionTimes({QStringLiteral("a.com"), QStringLiteral("B.net")}));
    }

    fakes::FakeRdapServer backend;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(DeletionTimeClientTest, AFailedRequestFailsEveryNameWithItsReason) {
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        QString reason; // what the error of every name contains
    };
    const Case cases[] = {
        {"refused", 0, {}, QStringLiteral("Connection refused")},
        {"HTTP error", 500, "oops", QStringLiteral("500")},
        {"service code", 200, wire(R"({"Code":20040,"Msg":"too many names"})"),
         QStringLiteral("too many names")},
        {"code without message", 200, wire(R"({"Code":20041})"), QStringLiteral("20041")},
        {"unreadable body", 200, "<html>busy</html>", QStringLiteral("解析异常")},
        {"list not an array", 200, wire(R"({"Code":10000,"List":"a.com"})"),
         QStringLiteral("删除时间列表无法读取")},
        {"list item not an object", 200, wire(R"({"Code":10000,"List":["a.com"]})"),
         QStringLiteral("删除时间列表无法读取")},
    };
    for (const Case& c : cases) {
        // Status 0 stands for the refused case: the client is pointed at a closed loopback port
        // instead of the fake.
        if (c.status == 0)
            pointAt(fakes::closedLoopbackPort());
        else
            pointAt(backend.port());
        backend.setAnswer({c.status, c.body});
        debugLines.clear();

        // Both names travel in one request, so a single failure must produce two failed results.
        const auto results = ask();

        ASSERT_EQ(results.keys().size(), 2) << c.what;
        for (const QString& name : {QStringLiteral("a.com"), QStringLiteral("b.net")}) {
            const LookupResult result = results.value(name);
            EXPECT_FALSE(result.success) << c.what << " " << name.toStdString();
            EXPECT_EQ(result.regStatus, 5) << c.what;
            EXPECT_EQ(result.statusText, QStringLiteral("查询失败")) << c.what;
            EXPECT_EQ(result.deleteTime, QStringLiteral("查询失败")) << c.what;
            EXPECT_TRUE(result.error.contains(c.reason))
                << c.what << ": " << result.error.toStdString();
            // section(".", 1) takes everything after the first dot: "a.com" gives "com".
            EXPECT_EQ(result.suffix, name.section(QLatin1Char('.'), 1)) << c.what;
        }
        // One failed request must log exactly one line, not one line per name.
        ASSERT_EQ(debugLines.size(), 1) << c.what;
        EXPECT_TRUE(debugLines.first().startsWith(QStringLiteral("查询删除时间异常: ")))
            << debugLines.first().toStdString();
    }
}

TEST_F(DeletionTimeClientTest, AGoodAnswerGivesDatesAndOnlyItsUnlistedNamesAreNotFound) {
    // EndTime is sent as seconds since the epoch of this local noon, and must read back as the
    // bare date "2025-03-07".
    const QDateTime noon(QDate(2025, 3, 7), QTime(12, 0));
    backend.setAnswer({200, wire(R"({"Code":10000,"Msg":"","List":[{"Domain":"a.com","EndTime":)" +
                                 QByteArray::number(noon.toSecsSinceEpoch()) + "}]}")});
    const auto listed = ask();
    EXPECT_EQ(listed.value(QStringLiteral("a.com")).deleteTime, QStringLiteral("2025-03-07"));
    EXPECT_EQ(listed.value(QStringLiteral("a.com")).statusText, QStringLiteral("已获取"));
    // b.net is missing from a good list. It counts as a successful lookup with code 0 and no
    // error, not as a failure.
    const LookupResult unlisted = listed.value(QStringLiteral("b.net"));
    EXPECT_TRUE(unlisted.success);
    EXPECT_EQ(unlisted.regStatus, 0);
    EXPECT_EQ(unlisted.statusText, QStringLiteral("未找到"));
    EXPECT_EQ(unlisted.deleteTime, QStringLiteral("无"));
    EXPECT_TRUE(unlisted.error.isEmpty());

    // An absent list lists no name; that is an answer, not a failure.
    backend.setAnswer({200, wire(R"({"Code":10000,"Msg":""})")});
    for (const LookupResult& result : ask()) {
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.statusText, QStringLiteral("未找到"));
    }
    // A good answer logs nothing, so the failure line is only written for failed requests.
    EXPECT_TRUE(debugLines.isEmpty());
}

} // namespace
