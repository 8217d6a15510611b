// Replies that once took seconds to minutes to read: the results must stay what they were.
// How long they take is measured by bench_lookup, not here.
#include "AdversarialReplies.h"
#include "ReplyFiles.h"

#include "lookup/WhoisReplyReader.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// What the reader must still produce for one reply; registrant and email are not listed because
// every case here expects them empty.
struct Expected {
    int regStatus;
    QString createdDate;
    QString registrar;
};

// Reads the reply with the given suffix and compares each field, tagging failures with label so a
// failure names its file or shape; raw must hold the first 4000 characters of the reply.
void expectRead(const QString& reply, const QString& suffix, const Expected& expected,
                const std::string& label) {
    const LookupResult result = readWhoisReply(reply, suffix);
    EXPECT_EQ(result.regStatus, expected.regStatus) << label;
    EXPECT_EQ(result.createdDate, expected.createdDate) << label;
    EXPECT_EQ(result.registrar, expected.registrar) << label;
    EXPECT_EQ(result.registrant, QString()) << label;
    EXPECT_EQ(result.email, QString()) << label;
    EXPECT_EQ(result.raw, reply.left(4000)) << label;
}

} // namespace

// Each stored file reads as registered with the 2020-01-01 creation date, except the date file,
// which reads as failed; none yields a registrar.
TEST(AdversarialReply, FoundInputsReadAsBefore) {
    const QString created = QStringLiteral("2020-01-01 00:00");
    const std::pair<const char*, Expected> cases[] = {
        {"whois_email_cubic_4k.txt", {RegStatus::Registered, created, {}}},
        {"whois_regdate_quadratic_210k.txt", {RegStatus::Failed, {}, {}}},
        {"whois_registrar_quadratic_65k.txt", {RegStatus::Registered, created, {}}},
        {"whois_registrant_quadratic_70k.txt", {RegStatus::Registered, created, {}}},
    };
    for (const auto& [file, expected] : cases)
        expectRead(adversarialText(file), QStringLiteral("com"), expected, file);
}

// Every shape is grown to 1 MiB (1 << 20 characters) and must still read like a small reply of
// that shape.
TEST(AdversarialReply, MegabyteRepliesReadAsBefore) {
    // What each shape reads as: only the unclosed URLs leave something of the registrar.
    const QHash<QString, std::pair<Expected, QString>> expectations = {
        {QStringLiteral("date-keys-without-line-end"), {{RegStatus::Failed, {}, {}}, {}}},
        {QStringLiteral("registrar-of-unclosed-urls"),
         {{RegStatus::Registered, QStringLiteral("2020-01-01 00:00"), {}}, QStringLiteral("( ")}},
    };
    const std::pair<Expected, QString> registeredWithoutFields = {
        {RegStatus::Registered, QStringLiteral("2020-01-01 00:00"), {}}, {}};
    for (const AdversarialShape& shape : adversarialShapes()) {
        // E.g. for the long email local part, head is 26 + 18 = 44 characters and tail is 5, so
        // (1048576 - 49) / 1 gives 1048527 pieces.
        const qsizetype pieces = shape.piecesWithin(1 << 20);
        // A shape missing from the table reads as registered with no registrar.
        auto [expected, registrarPiece] =
            expectations.value(QString::fromUtf8(shape.name), registeredWithoutFields);
        // For unclosed URLs the registrar is "( " repeated and trimmed, e.g. 3 pieces give "( (
        // ("; for the other shapes the piece is empty, and so is the registrar.
        expected.registrar = registrarPiece.repeated(pieces).trimmed();
        expectRead(shape.reply(pieces), QStringLiteral("com"), expected, shape.name);
    }
}
