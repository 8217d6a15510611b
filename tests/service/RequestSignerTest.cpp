/*
 * Checks signParameters and requestSignature. Signing adds appkey, timestamp, version, sign and,
 * when the session store holds one, token to the caller's parameters. The signature is the MD5 hex
 * of all non-empty values other than sign, joined in case-sensitive key order and followed by the
 * build's signing secret. The session store is a process-wide instance, so each test clears its
 * token when it ends.
 */
#include "service/RequestSigner.h"
#include "BuildConfig.h"
#include "account/SessionStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The signing secret is the two build constants joined, as the expected digests below append it.
QString secret() {
    return QString::fromLatin1(build::signSecretA) + QString::fromLatin1(build::signSecretB);
}

class RequestSignerTest : public testing::Test {
protected:
    // The token lives in the shared SessionStore instance; clearing it keeps a token set by one
    // test out of the parameters and signature of the next.
    void TearDown() override { SessionStore::instance().clearAccessToken(); }
};

TEST_F(RequestSignerTest, LoginParametersAreSignedInCodeUnitOrder) {
    SessionStore::instance().setAccessToken(QStringLiteral("tok"));
    const ApiParams login{{QStringLiteral("account"), QStringLiteral("demo")},
                          {QStringLiteral("password"), QStringLiteral("cipher==")},
                          {QStringLiteral("deviceName"), QStringLiteral("pc-1")},
                          {QStringLiteral("deviceIdentifier"), QStringLiteral("abc123")},
                          {QStringLiteral("isAgree"), QStringLiteral("1")},
                          {QStringLiteral("imgCode"), QStringLiteral("K7X2")},
                          {QStringLiteral("captcha"), QStringLiteral("123456")}};

    const ApiParams signedParams = signParameters(login);

    // The expected keys merge the added appkey, sign, timestamp, token and version into one
    // ordering with the caller's keys.
    const QStringList expectedOrder{
        QStringLiteral("account"),    QStringLiteral("appkey"),
        QStringLiteral("captcha"),    QStringLiteral("deviceIdentifier"),
        QStringLiteral("deviceName"), QStringLiteral("imgCode"),
        QStringLiteral("isAgree"),    QStringLiteral("password"),
        QStringLiteral("sign"),       QStringLiteral("timestamp"),
        QStringLiteral("token"),      QStringLiteral("version")};
    EXPECT_EQ(signedParams.keys(), expectedOrder);
    QString buffer;
    // The buffer joins every value but sign in that order, so a wrong order shows up as a wrong
    // digest as well as a wrong key list.
    for (const QString& key : expectedOrder)
        if (key != QStringLiteral("sign"))
            buffer += signedParams.value(key);
    EXPECT_EQ(signedParams.value(QStringLiteral("sign")), md5Hex(buffer + secret()));
    EXPECT_EQ(signedParams.value(QStringLiteral("appkey")), QString::fromLatin1(build::appKey));
    EXPECT_EQ(signedParams.value(QStringLiteral("version")), QStringLiteral("S40003"));
}

// A known answer computed outside this code, for keys that sort differently with and without
// regard to case (aType before account, vPlat and vType before version), with the development
// signing secret:
//   printf '%s' 1demo5f3a9c1e7b2d4a601700000000tok23S40003Qm7rTz4Kpx8Vn2Lw5 | md5sum
// Ordered without regard to case the buffer would be
// demo5f3a9c1e7b2d4a6011700000000tokS4000323… and the digest bad0b11d….
TEST_F(RequestSignerTest, KnownAnswerPinsTheCaseSensitiveKeyOrder) {
    // The known answer holds only for the development secret, so other builds skip instead of
    // failing.
    if (secret() != QStringLiteral("Qm7zAf5Dsi1Us6Gt8"))
        GTEST_SKIP() << "built with another signing secret than the development one";
    const ApiParams params{{QStringLiteral("account"), QStringLiteral("demo")},
                           {QStringLiteral("appkey"), QStringLiteral("5fe7bbcfbf09d34d")},
                           {QStringLiteral("aType"), QStringLiteral("1")},
                           {QStringLiteral("timestamp"), QStringLiteral("1700000000")},
                           {QStringLiteral("token"), QStringLiteral("tok")},
                           {QStringLiteral("version"), QStringLiteral("S40003")},
                           {QStringLiteral("vPlat"), QStringLiteral("2")},
                           {QStringLiteral("vType"), QStringLiteral("3")}};
    EXPECT_EQ(requestSignature(params), QStringLiteral("bb0087dcc8dc1bc7b5af2ebaf4b11a35"));
}

TEST_F(RequestSignerTest, EmptyValuesAreSentButNotSigned) {
    const ApiParams withEmpty = signParameters(
        {{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QStringLiteral("x")}});
    ASSERT_TRUE(withEmpty.contains(QStringLiteral("a")));
    // Key a sorts first, but its empty value adds nothing. No token is set here and TearDown
    // cleared any earlier one, so the buffer is appkey, x, timestamp and version.
    EXPECT_EQ(withEmpty.value(QStringLiteral("sign")),
              md5Hex(withEmpty.value(QStringLiteral("appkey")) + QStringLiteral("x") +
                     withEmpty.value(QStringLiteral("timestamp")) +
                     withEmpty.value(QStringLiteral("version")) + secret()));
}

TEST_F(RequestSignerTest, AbsentTokenIsNeitherSentNorSigned) {
    // With no parameters and no token, the signed map holds only the added keys, and the signature
    // covers appkey, timestamp and version alone.
    const ApiParams signedParams = signParameters({});
    EXPECT_FALSE(signedParams.contains(QStringLiteral("token")));
    EXPECT_EQ(signedParams.value(QStringLiteral("sign")),
              md5Hex(signedParams.value(QStringLiteral("appkey")) +
                     signedParams.value(QStringLiteral("timestamp")) +
                     signedParams.value(QStringLiteral("version")) + secret()));
}

TEST_F(RequestSignerTest, CallerTimestampIsReplacedAndCallerMapUnchanged) {
    const ApiParams callers{{QStringLiteral("timestamp"), QStringLiteral("1")}};
    // The new timestamp must fall between clock readings taken before and after signing, so the
    // caller's value 1 cannot survive.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const ApiParams signedParams = signParameters(callers);
    const qint64 stamped = signedParams.value(QStringLiteral("timestamp")).toLongLong();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentSecsSinceEpoch());
    // Signing leaves the caller's map exactly as it was.
    EXPECT_EQ(callers.size(), 1);
    EXPECT_EQ(callers.value(QStringLiteral("timestamp")), QStringLiteral("1"));
}

} // namespace
