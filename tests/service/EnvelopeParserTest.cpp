/*
 * Table-driven checks of parseEnvelope, which turns an HTTP status, a content type and a body into
 * one ApiEnvelope JSON object. Each case gives the raw reply, the exact normalised object
 * expected, and whether isServiceOk accepts the result. A named PrintTo and the name lambda make
 * listings show each case by its name instead of its bytes. A separate test covers JSON that fails
 * to parse, whose message is only partly fixed.
 */
#include "service/EnvelopeParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

struct EnvelopeCase {
    const char* name;
    int status;
    QByteArray contentType;
    QByteArray body;
    // This is compared with reply.json() as a whole object, so every key, and only those keys,
    // must match.
    const char* expectedJson; // the normalised reply
    bool ok;
};

// Keeps the case name, not its bytes, in test listings.
void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << c.name;
}

// Text that is not a JSON object gives an empty object here, so a mistyped expectation would
// compare against {}.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

class EnvelopeParserTest : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeParserTest, Normalises) {
    const EnvelopeCase& c = GetParam();
    // The braces build the parser's input from status, content type and body, in that order.
    const ApiEnvelope reply = parseEnvelope({c.status, c.contentType, c.body});
    EXPECT_EQ(reply.json(), object(c.expectedJson))
        << QJsonDocument(reply.json()).toJson().toStdString();
    EXPECT_EQ(isServiceOk(reply), c.ok);
}

const QByteArray json = "application/json";

// The cases trace the rules. Outer Code 10000 with object Data gives the Data object alone, which
// passes when it has no Code or an inner Code equal to 1e5, but fails for 100000.5 or 100002.
// String or array Data is wrapped as Code 100000 with an empty Msg. Null or number Data becomes
// Code -1. Status 502 gives Code -1 naming the status. A text/plain body without a charset has its
// high byte turned into two UTF-8 bytes, while a us-ascii charset refuses that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeParserTest,
    testing::Values(
        EnvelopeCase{"ObjectWithoutCodePassesThrough", 200, json,
                     R"({"Code":10000,"Msg":"","Data":{"PublicKey":"MIIB"}})",
                     R"({"PublicKey":"MIIB"})", true},
        EnvelopeCase{"TextPayloadIsWrapped", 200, json,
                     R"({"Code":10000,"Msg":"x","Data":"https://h/a.png"})",
                     R"({"Code":100000,"Msg":"","Data":"https://h/a.png"})", true},
        EnvelopeCase{"ListPayloadIsWrapped", 200, json, R"({"Code":10000,"Data":[1,2]})",
                     R"({"Code":100000,"Msg":"","Data":[1,2]})", true},
        EnvelopeCase{"NullPayloadKeepsMessage", 200, json,
                     R"({"Code":10000,"Msg":"无数据","Data":null})",
                     R"({"Code":-1,"Msg":"无数据"})", false},
        EnvelopeCase{"NumberPayloadWithoutMessage", 200, json, R"({"Code":10000,"Data":5})",
                     R"({"Code":-1,"Msg":"数据类型错误"})", false},
        EnvelopeCase{"ServiceErrorWithoutMessage", 200, json, R"({"Code":20001})",
                     R"({"Code":20001,"Msg":"未知错误"})", false},
        EnvelopeCase{"EnvelopeWithoutCode", 200, json, R"({"Msg":"坏了"})",
                     R"({"Code":-1,"Msg":"坏了"})", false},
        EnvelopeCase{"FractionalCodeIsNoSuccess", 200, json, R"({"Code":100000.5})",
                     R"({"Code":100000.5,"Msg":"未知错误"})", false},
        EnvelopeCase{"CodeBeyondIntegersIsNoSuccess", 200, json, R"({"Code":1e30,"Msg":"big"})",
                     R"({"Code":1e30,"Msg":"big"})", false},
        EnvelopeCase{"FractionalInnerCodeIsNoSuccess", 200, json,
                     R"({"Code":10000,"Data":{"Code":100000.5}})", R"({"Code":100000.5})", false},
        EnvelopeCase{"InnerCodeWrittenAsExponentIsSuccess", 200, json,
                     R"({"Code":10000,"Data":{"Code":1e5}})", R"({"Code":1e5})", true},
        EnvelopeCase{"InnerExpiredCodeFailsTheTest", 200, json,
                     R"({"Code":10000,"Data":{"Code":100002,"Msg":"过期"}})",
                     R"({"Code":100002,"Msg":"过期"})", false},
        EnvelopeCase{"BadGateway", 502, json, "<html>", R"({"Code":-1,"Msg":"网络异常: 502"})",
                     false},
        EnvelopeCase{"TopLevelArray", 200, json, "[1]",
                     R"({"Code":-1,"Msg":"解析异常: The reply is not a JSON object"})", false},
        EnvelopeCase{"MalformedUtf8", 200, json, "{\"Code\":10000,\"Data\":\"\xff\"}",
                     R"({"Code":-1,"Msg":"解析异常: Invalid UTF-8 in reply body"})", false},
        EnvelopeCase{"Latin1WithoutCharsetOnText", 200, "text/plain",
                     "{\"Code\":10000,\"Data\":\"caf\xe9\"}",
                     "{\"Code\":100000,\"Msg\":\"\",\"Data\":\"caf\xc3\xa9\"}", true},
        EnvelopeCase{"ExplicitUtf8Charset", 200, "text/html; charset=UTF-8",
                     "{\"Code\":10000,\"Data\":\"\xe5\x90\x8d\"}",
                     "{\"Code\":100000,\"Msg\":\"\",\"Data\":\"\xe5\x90\x8d\"}", true},
        EnvelopeCase{"AsciiCharsetRefusesHighBytes", 200, "application/json; charset=us-ascii",
                     "{\"Code\":10000,\"Data\":\"\xe9\"}",
                     R"({"Code":-1,"Msg":"解析异常: Invalid ASCII byte in reply body"})", false}),
    [](const testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

TEST(EnvelopeParserInvalidJson, ReportsTheParserMessage) {
    const ApiEnvelope reply = parseEnvelope({200, "application/json", "{nope"});
    EXPECT_EQ(reply.code(), -1);
    // Only the prefix is checked, because the text after it is the JSON parser's own message.
    EXPECT_TRUE(reply.msg().startsWith(QStringLiteral("解析异常: "))) << reply.msg().toStdString();
}

} // namespace
