/*
 * Checks how client endpoints report a server that refuses connections. Before each test,
 * KELVARN_API_BASE is pointed at a loopback port that was just found free and closed again. Calls
 * that return envelopes must give code -1 and a message made of their own prefix followed by the
 * underlying error text. Login must give one fixed message instead, and calls with optional
 * results must give no value.
 */
#include "service/BackendEndpoints.h"
#include "support/AwaitTask.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <functional>

using namespace kelvarn;

namespace {

// Points the client at a loopback port that nobody listens on.
class EndpointFailureTest : public testing::Test {
protected:
    void SetUp() override {
        // Listening on port 0 makes the system choose a free port. Closing the socket again leaves
        // that port with no listener, so connections to it are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        qputenv("KELVARN_API_BASE", "http://127.0.0.1:" + QByteArray::number(port));
    }
    void TearDown() override { qunsetenv("KELVARN_API_BASE"); }
};

// Pairs the message prefix that an operation must use with a lambda that starts it, so each call
// is made only when the loop awaits it.
struct PrefixedOperation {
    const char* prefix;
    std::function<QCoro::Task<ApiEnvelope>()> call;
};

TEST_F(EndpointFailureTest, ReplyOperationsCarryTheirPrefix) {
    const std::vector<PrefixedOperation> operations{
        {"发送失败: ",
         [] {
             return backend::sendSmsCode();
         }},
        {"续期异常: ",
         [] {
             return backend::extendAuth(QStringLiteral("dev"));
         }},
        {"登出异常: ",
         [] {
             return backend::logout(7, QStringLiteral("dev"));
         }},
        {"异常: ",
         [] {
             return backend::lastVersion();
         }},
        {"异常: ",
         [] {
             return backend::publicKey();
         }},
        {"异常: ",
         [] {
             return backend::checkWechatBinding();
         }},
        {"异常: ",
         [] {
             return backend::searchEndNotice();
         }},
        {"埋点异常: ",
         [] {
             return backend::addUsageEvent(1, 2, 1, QStringLiteral("x"));
         }},
        {"异常: ",
         [] {
             return backend::sensitiveWords(QString());
         }},
        {"广告加载异常: ",
         [] {
             return backend::promotions(9, 4);
         }},
        {"网络异常: ",
         [] {
             return backend::addSuggestion(QStringLiteral("t"), QStringLiteral("c"), {},
                                           QStringLiteral("k"));
         }},
    };
    for (const PrefixedOperation& operation : operations) {
        const ApiEnvelope reply = awaitTask(operation.call());
        const QString expected = QString::fromUtf8(operation.prefix);
        EXPECT_EQ(reply.code(), -1) << operation.prefix;
        // The message has to carry text after the prefix, not the prefix alone.
        EXPECT_TRUE(reply.msg().startsWith(expected) && reply.msg().size() > expected.size())
            << operation.prefix << " got " << reply.msg().toStdString();
        // That text has to include the connection-refused error from the failed request.
        EXPECT_TRUE(reply.msg().contains(QStringLiteral("Connection refused")))
            << reply.msg().toStdString();
    }
}

TEST_F(EndpointFailureTest, LoginReportsTheFixedConnectionText) {
    // A default-constructed request still reaches the network and gets the fixed text rather than
    // a prefixed error.
    const ApiEnvelope reply = awaitTask(backend::login({}));
    EXPECT_EQ(reply.code(), -1);
    EXPECT_EQ(reply.msg(), QStringLiteral("网络连接失败，请稍后重试"));
}

TEST_F(EndpointFailureTest, OperationsWithoutReplyYieldNothing) {
    EXPECT_FALSE(awaitTask(backend::loginCaptcha(QStringLiteral("demo"))));
    EXPECT_FALSE(awaitTask(backend::feedbackCaptcha()));
    // A real file from the source tree is used, so the failure comes from the network and not from
    // reading the picture.
    EXPECT_FALSE(
        awaitTask(backend::uploadSuggestionImage(QStringLiteral(KELVARN_SOURCE_DIR "/README.md"))));
    const auto dates = awaitTask(backend::deletionDates({QStringLiteral("a.com")}));
    // deletionDates reports the failure in its own field and leaves the date list empty.
    EXPECT_TRUE(dates.dates.isEmpty());
    ASSERT_TRUE(dates.failure);
    EXPECT_TRUE(dates.failure->contains(QStringLiteral("Connection refused")));
}

} // namespace
