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

QString secret() {
    return QString::fromLatin1(build::signSecretA) + QString::fromLatin1(build::signSecretB);
}

class RequestSignerTest : public testing::Test {
protected:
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

    const QStringList expectedOrder{
        QStringLiteral("account"),    QStringLiteral("appkey"),
        QStringLiteral("captcha"),    QStringLiteral("deviceIdentifier"),
        QStringLiteral("deviceName"), QStringLiteral("imgCode"),
        QStringLiteral("isAgree"),    QStringLiteral("password"),
        QStringLiteral("sign"),       QStringLiteral("timestamp"),
        QStringLiteral("token"),      QStringLiteral("version")};
    EXPECT_EQ(signedParams.keys(), expectedOrder);
    QString buffer;
    for (const QString& key : expectedOrder)
        if (key != QStringLiteral("sign"))
            buffer += signedParams.value(key);
    EXPECT_EQ(signedParams.value(QStringLiteral("sign")), md5Hex(buffer + secret()));
    EXPECT_EQ(signedParams.value(QStringLiteral("appkey")), QString::fromLatin1(build::appKey));
    EXPECT_EQ(signedParams.value(QStringLiteral("version")), QStringLiteral("S40003"));
}

TEST_F(RequestSignerTest, EmptyValuesAreSentButNotSigned) {
    const ApiParams withEmpty = signParameters(
        {{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QStringLiteral("x")}});
    ASSERT_TRUE(withEmpty.contains(QStringLiteral("a")));
    EXPECT_EQ(withEmpty.value(QStringLiteral("sign")),
              md5Hex(withEmpty.value(QStringLiteral("appkey")) + QStringLiteral("x") +
                     withEmpty.value(QStringLiteral("timestamp")) +
                     withEmpty.value(QStringLiteral("version")) + secret()));
}

TEST_F(RequestSignerTest, AbsentTokenIsNeitherSentNorSigned) {
    const ApiParams signedParams = signParameters({});
    EXPECT_FALSE(signedParams.contains(QStringLiteral("token")));
    EXPECT_EQ(signedParams.value(QStringLiteral("sign")),
              md5Hex(signedParams.value(QStringLiteral("appkey")) +
                     signedParams.value(QStringLiteral("timestamp")) +
                     signedParams.value(QStringLiteral("version")) + secret()));
}

TEST_F(RequestSignerTest, CallerTimestampIsReplacedAndCallerMapUnchanged) {
    const ApiParams callers{{QStringLiteral("timestamp"), QStringLiteral("1")}};
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const ApiParams signedParams = signParameters(callers);
    const qint64 stamped = signedParams.value(QStringLiteral("timestamp")).toLongLong();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(callers.size(), 1);
    EXPECT_EQ(callers.value(QStringLiteral("timestamp")), QStringLiteral("1"));
}

} // namespace
