/*
 * Checks that field extraction and URL removal give the same results as plain QRegularExpression
 * forms, run over short edge-case replies and every reply file in the test folder. Each plain form
 * is compiled case-insensitively after withEcmaScriptSpaces, run globally over a reply, and its
 * first captures are trimmed. extractFieldList must equal the non-empty captures. extractField
 * must equal the first capture, or the last one when the first is empty. Separate tests check that
 * U+00A0 and U+3000 count as white space, and that withoutUrls removes what one three-way URL
 * alternation removes.
 */
#include "ReplyFiles.h"

#include "lookup/EcmaScriptSpace.h"
#include "lookup/UrlRemoval.h"
#include "lookup/WhoisFieldPatterns.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// The field expressions as registries' replies were first read with. The reader runs forms
// that cannot backtrack without bound; on small replies they must find the same.
const std::pair<WhoisField, const char*> PlainExpressions[] = {
    {WhoisField::RegDate,
     R"((?:cre|registr)(?:ate|ation|ated)[\s|-]+(?:time|date|on)[\s]*:[\s]*(.*?)[\r\t\n\f]+)"},
    {WhoisField::ExpireDate, R"(expir(?:y|ation)[\s|-]+(?:time|date):[\s]*(.*?)[\r\t\n\f]+)"},
    {WhoisField::Registrar, R"(registr[ar]*[\s]*[Name]*:[\s]*(.*?)[\r\t\n\f]+)"},
    {WhoisField::RegistryName,
     R"((?:registr|owner)(?:ant)?[\s|-]*(?:name)?:[\s]*(.*?)[\r\t\n\f]+)"},
    {WhoisField::RegistryOrg,
     R"((?:registrant|owner)[\s|-]*organization:[\s]*([^:\r]*)[\r\t\n\f]+)"},
    {WhoisField::RegistryEmail,
     R"((?:registrant|registrant\s+contact|owner)[\s|-]*(?:email|e-mail):[\s]*(\S+@\S+\.\S+)[\s]*[\r\t\n\f]+)"},
    {WhoisField::DomainStatus, R"(status[\s]*:[\s]*(.*?)[\r\n]+)"},
    {WhoisField::NameServer, R"(name[\s]*server[0-9\ss]*:[\s]*([a-z\d.-]+)[\s]*[\r\t\n\f]+)"},
    {WhoisField::WhoisServer, R"(whois[\s]+server:[\s]*(\S+)[\s]*[\r\t\n\f]+)"},
};

// Matching ignores case, so the capitalised field names in the sample replies match these
// lower-case patterns.
QRegularExpression plainExpression(const char* text) {
    return QRegularExpression(withEcmaScriptSpaces(QString::fromUtf8(text)),
                              QRegularExpression::CaseInsensitiveOption);
}

// globalMatch yields non-overlapping matches from left to right. Empty captures stay in the list
// so that plainField can tell a field that is present but empty from one that is absent.
QStringList plainValues(const QRegularExpression& expression, const QString& reply) {
    QStringList values;
    QRegularExpressionMatchIterator matches = expression.globalMatch(reply);
    while (matches.hasNext())
        values.append(matches.next().captured(1).trimmed());
    return values;
}

// The first value, or the last when the first is empty.
std::optional<QString> plainField(const QStringList& values) {
    // For example, {} gives nullopt, {"a", "b"} gives "a", {"", "x"} gives "x", and {"", ""} gives
    // an empty string.
    if (values.isEmpty())
        return std::nullopt;
    return values.first().isEmpty() ? values.last() : values.first();
}

QStringList nonEmpty(QStringList values) {
    // QString equality treats null and empty strings alike, so this drops every empty value: {"a",
    // "", "b"} becomes {"a", "b"}.
    values.removeAll(QString());
    return values;
}

QStringList sampleReplies() {
    // Each reply aims at one pattern edge. These include emails missing a part or holding two @
    // signs, trailing tabs and no-break spaces, registrar-name spellings, blank lines after a
    // colon, and a multi-line organisation. Others are a bare CR between statuses, an underscore
    // in a name server, and a last field with no line end, which every plain form needs after its
    // value.
    QStringList replies = {
        QStringLiteral("Registrant Email: a@b.c\n"),
        QStringLiteral("Registrant Email: @a.b.c\nRegistrant Email: a@.b\n"),
        QStringLiteral("Registrant Email: a@b.\nRegistrant Email: a@@b.cd \t\n"),
        QStringLiteral("registrant contact email: x@y.z  \r\nOwner E-mail: a.b@c@d.e\n"),
        QStringLiteral("Registrant Email: a@b.c x\nRegistrant Email:\na@b.c\n"),
        QStringLiteral("Registrant-Email: a@b..\nRegistrant Email: ab@c.d\u00a0\n"),
        QStringLiteral("Registrar: Acme\nRegistraaaname: x\nRegistrar Name: Foo\r\n"),
        QStringLiteral("registrarrr  Name: y\nRegistrana: z\nregistraname:w\n"),
        QStringLiteral("Registrar:\n\nRegistrar: later\nRegistrar: a\tb\n"),
        QStringLiteral("Registrant Organization: A\nB\nC: x\nRegistrant: q\r\n"),
        QStringLiteral("Creation Date: 2020\nRegistrar: y"),
        QStringLiteral("Status: ok\rStatus: bad"),
        QStringLiteral("Name Server: NS1.A.COM \r\nnameserver2: ns2.a.com\nName Server: x_y\n"),
        QStringLiteral("Whois Server: whois.a.com\r\nExpiration Date: 2030-01-01\tx\n"),
    };
    // Every file under tests/lookup/replies joins the comparison, so a reply file added there is
    // checked against all nine forms without changing this test.
    for (const QString& name :
         QDir(QStringLiteral(KELVARN_SOURCE_DIR "/tests/lookup/replies")).entryList(QDir::Files))
        replies.append(replyText(name.toUtf8().constData()));
    return replies;
}

} // namespace

// Each form is checked against each reply, and a failure prints both the pattern and the reply
// that differ.
TEST(WhoisFieldPatterns, FindWhatThePlainExpressionsFind) {
    const QStringList replies = sampleReplies();
    for (const auto& [field, text] : PlainExpressions) {
        const QRegularExpression plain = plainExpression(text);
        for (const QString& reply : replies) {
            const QStringList values = plainValues(plain, reply);
            // The list form must drop empty values but keep duplicates and their order.
            EXPECT_EQ(extractFieldList(reply, field), nonEmpty(values))
                << text << " on " << reply.toStdString();
            // The single form must follow plainField's choice of first value, falling back to the
            // last.
            EXPECT_EQ(extractField(reply, field), plainField(values))
                << text << " on " << reply.toStdString();
        }
    }
}

// The odd spaces sit inside a field name, between the colon and the value, and between the value
// and the line end. Each must be matched as white space and must not reach the value.
TEST(WhoisFieldPatterns, NoBreakAndIdeographicSpacesAreWhiteSpace) {
    struct Case {
        QString reply;
        WhoisField field;
        QString value;
    };
    const Case cases[] = {
        {QStringLiteral("Creation\u00a0Date: 2020-01-01\n"), WhoisField::RegDate,
         QStringLiteral("2020-01-01")},
        {QStringLiteral("Registrant\u3000Name: Acme\n"), WhoisField::RegistryName,
         QStringLiteral("Acme")},
        {QStringLiteral("Name Server:\u3000ns1.abc.com\n"), WhoisField::NameServer,
         QStringLiteral("ns1.abc.com")},
        {QStringLiteral("Name Server: ns1.abc.com\u00a0\n"), WhoisField::NameServer,
         QStringLiteral("ns1.abc.com")},
        {QStringLiteral("Whois\u00a0Server: whois.abc.com\n"), WhoisField::WhoisServer,
         QStringLiteral("whois.abc.com")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extractField(c.reply, c.field), c.value) << c.reply.toStdString();
}

TEST(UrlRemoval, RemovesWhatTheExpressionRemoves) {
    const QRegularExpression urls(withEcmaScriptSpaces(
        uR"(\(\s*https?://[^\)]+\s*\)|\[\s*https?://[^\]]+\s*\]|https?://\S+)"));
    const QString texts[] = {
        QStringLiteral("clientTransferProhibited https://icann.org/epp#clientTransferProhibited"),
        QStringLiteral("ok (https://icann.org/epp#ok)"),
        QStringLiteral("Acme [ http://acme.example ] Ltd"),
        QStringLiteral("(http://a (b) c) d"),
        QStringLiteral("(http://) http:// https://"),
        QStringLiteral("(http://a [http://b] (https://c"),
        QStringLiteral("[http://a (http://b) ]"),
        QStringLiteral("x(\u3000https://a.b\u3000) y"),
        QStringLiteral("https://a.b\u00a0Ltd HTTP://UPPER.CASE"),
        QStringLiteral("(http://a (http://a (http://a "),
        QStringLiteral("httphttp://x ((https://y))"),
        QString(),
    };
    for (const QString& text : texts)
        EXPECT_EQ(withoutUrls(text), QString(text).remove(urls)) << text.toStdString();
}
