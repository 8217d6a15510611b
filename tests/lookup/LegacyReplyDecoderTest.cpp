// Replies in the encodings some registries still send are read as their text; UTF-8 stays UTF-8.
#include "RegistryReplyFiles.h"

#include "lookup/WhoisReplyReader.h"

#include <gtest/gtest.h>

using namespace kelvarn;

// Each legacy-encoded reply must decode to the same text as its UTF-8 copy, and the UTF-8 copy
// must decode to itself.
TEST(LegacyReplyDecoder, DecodesTheRegistriesEncodings) {
    struct Case {
        const char* encoded;
        const char* utf8;
    };
    const Case cases[] = {
        {"encoded/jp-registered.euc-jp", "encoded/jp-registered.utf8.txt"},
        {"encoded/jp-registered.iso-2022-jp", "encoded/jp-registered.utf8.txt"},
        {"encoded/tw-registered.big5", "encoded/tw-registered.utf8.txt"},
        {"encoded/kr-registered.euc-kr", "encoded/kr-registered.utf8.txt"},
        {"encoded/pt-registered.latin1", "encoded/pt-registered.utf8.txt"},
        {"encoded/kr-registered.utf8.txt", "encoded/kr-registered.utf8.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeWhoisReply(registryBytes(c.encoded)),
                  QString::fromUtf8(registryBytes(c.utf8)))
            << c.encoded;

    // The decoded EUC-JP reply goes straight into readWhoisReply, which must find status and dates
    // in it; here the dates come back without a time.
    const LookupResult japanese = readWhoisReply(
        decodeWhoisReply(registryBytes("encoded/jp-registered.euc-jp")), QStringLiteral("jp"));
    EXPECT_EQ(japanese.regStatus, RegStatus::Registered);
    EXPECT_EQ(japanese.createdDate, QStringLiteral("2005-04-01"));
    EXPECT_EQ(japanese.expiryDate, QStringLiteral("2026-04-30"));
    EXPECT_EQ(japanese.domainStatus, QStringLiteral("Active"));
}

TEST(LegacyReplyDecoder, MostlyUtf8WithADamagedTailStaysUtf8) {
    // A Chinese reply cut inside its last character at the size limit.
    const QByteArray whole = QStringLiteral("注册商: 阿里云计算有限公司\r\n").toUtf8();
    // The text ends with a three-byte ideograph, CR and LF; dropping 4 bytes removes LF, CR and
    // two bytes of that ideograph, leaving one stray lead byte.
    const QByteArray cut = whole.left(whole.size() - 4);
    const QString decoded = decodeWhoisReply(cut);
    EXPECT_TRUE(decoded.startsWith(QStringLiteral("注册商: 阿里云计算有限公")));
    // That stray byte becomes U+FFFD, while the rest of the reply is still read as UTF-8 rather
    // than as a legacy encoding.
    EXPECT_TRUE(decoded.endsWith(QChar(0xFFFD)));
}
