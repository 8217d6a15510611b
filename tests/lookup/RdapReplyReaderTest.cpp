#include "lookup/RdapReplyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using namespace kelvarn;

namespace {

// The status read from a body, or the reason it could not be read.
std::variant<int, std::string> statusOf(const char* body) {
    LookupResult result;
    try {
        readRdapReply(QByteArray(body), result);
    } catch (const RdapFormatError& error) {
        return error.what();
    }
    EXPECT_EQ(result.statusText, statusText(result.regStatus)) << body;
    return result.regStatus;
}

} // namespace

TEST(RdapReplyReader, StatusFromTheKindOfJsonValue) {
    const std::pair<const char*, int> cases[] = {
        {R"({"objectClassName":"domain"})", RegStatus::Registered},
        {"{}", RegStatus::Registered},
        // any value that is not an object means the name is not registered
        {"null", RegStatus::Available},
        {" null\r\n", RegStatus::Available},
        {"5", RegStatus::Available},
        {"429", RegStatus::Available},
        {"true", RegStatus::Available},
        {R"("rate limit")", RegStatus::Available},
        {"[]", RegStatus::Available},
        {R"([{"errorCode":429}])", RegStatus::Available},
        // an error object: rate-limited by its code, in either form, or by its description
        {R"({"errorCode":429})", RegStatus::RateLimited},
        {R"({"errorCode":"429"})", RegStatus::RateLimited},
        {R"({"errorCode":429.0})", RegStatus::RateLimited},
        {R"({"errorCode":404,"description":"You query too fast"})", RegStatus::RateLimited},
        {R"({"errorCode":400,"description":["Query rate limit reached"]})", RegStatus::RateLimited},
        {R"({"errorCode":404,"title":"Not Found"})", RegStatus::Available},
        {R"({"errorCode":4290})", RegStatus::Available},
        {R"({"errorCode":null})", RegStatus::Available},
    };
    for (const auto& [body, code] : cases)
        EXPECT_EQ(statusOf(body), (std::variant<int, std::string>(code))) << body;
}

TEST(RdapReplyReader, TextThatIsNoJsonValueRaises) {
    const char* const bodies[] = {"", "   ", "not json", "null null", "1,2", "{", "[1", "1]", "]["};
    for (const char* body : bodies)
        EXPECT_TRUE(std::holds_alternative<std::string>(statusOf(body))) << body;
}
