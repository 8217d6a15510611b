#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "account/LoginOperation.h"
#include "account/LoginPassword.h"

#include <QJsonObject>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

using namespace kelvarn;

namespace {

// Deleter that lets unique_ptr free the key with EVP_PKEY_free.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// One small RSA key pair for the whole program; the encipherment does not care about its size.
EVP_PKEY* testKey() {
    // A function-local static: the key is generated on the first call, shared by every later call,
    // and freed at exit.
    static const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_RSA_gen(1024));
    return key.get();
}

// Takes ownership of the DER buffer that i2d_* allocated and frees it after copying it into
// base64.
QString base64Of(unsigned char* der, int length) {
    QString text =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(der), length).toBase64());
    OPENSSL_free(der);
    return text;
}

// i2d_PUBKEY writes SubjectPublicKeyInfo DER; with a null buffer pointer, OpenSSL allocates the
// buffer itself.
QString spkiBase64() {
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(testKey(), &der);
    return base64Of(der, length);
}

// i2d_PublicKey writes the bare PKCS#1 RSAPublicKey form.
QString pkcs1Base64() {
    unsigned char* der = nullptr;
    const int length = i2d_PublicKey(testKey(), &der);
    return base64Of(der, length);
}

// Breaks the base64 into lines of 64 characters, each ending in a newline, between BEGIN and END
// lines that carry the label.
QString pemWithLabel(const QString& label, const QString& base64) {
    QString body;
    for (qsizetype at = 0; at < base64.size(); at += 64)
        body += base64.mid(at, 64) + QLatin1Char('\n');
    return QStringLiteral("-----BEGIN %1-----\n%2-----END %1-----\n").arg(label, body);
}

// Deciphers with the private key and requires OAEP padding with SHA-256 for both the digest and
// MGF1. If any of these does not match, decryption fails and a marker string comes back in place
// of the password, so the comparison fails visibly.
QString decipher(const QString& cipherBase64) {
    const QByteArray cipher = QByteArray::fromBase64(cipherBase64.toLatin1());
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(testKey(), nullptr);
    EVP_PKEY_decrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
    EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256());
    EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256());
    // 512 bytes is more than the 128-byte output of a 1024-bit key; on success, size is set to the
    // real plaintext length.
    std::size_t size = 512;
    QByteArray plain(512, '\0');
    const int ok = EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &size,
                                    reinterpret_cast<const unsigned char*>(cipher.constData()),
                                    static_cast<std::size_t>(cipher.size()));
    EVP_PKEY_CTX_free(context);
    return ok == 1 ? QString::fromUtf8(plain.left(static_cast<qsizetype>(size)))
                   : QStringLiteral("<not OAEP-SHA256>");
}

// Each of the four key encodings must produce a cipher text that the private key deciphers back to
// the same non-ASCII password.
TEST(LoginPassword, EveryKeyFormEnciphersForThePrivateKey) {
    struct Case {
        const char* form;
        QString key;
    };
    const Case cases[] = {
        {"bare SubjectPublicKeyInfo", spkiBase64()},
        {"bare PKCS#1", pkcs1Base64()},
        {"PEM SubjectPublicKeyInfo", pemWithLabel(QStringLiteral("PUBLIC KEY"), spkiBase64())},
        {"PEM PKCS#1", pemWithLabel(QStringLiteral("RSA PUBLIC KEY"), pkcs1Base64())},
    };
    const QString password = QStringLiteral("密码 with ümlauts & spaces");
    for (const Case& c : cases) {
        const QString cipher = encipherLoginPassword(c.key, password);
        // A 1024-bit key gives exactly 128 cipher bytes, which encode to 172 base64 characters, a
        // multiple of 4.
        EXPECT_EQ(cipher.size() % 4, 0) << c.form;
        EXPECT_EQ(QByteArray::fromBase64(cipher.toLatin1()).size(), 128) << c.form;
        EXPECT_EQ(decipher(cipher), password) << c.form;
    }
    // A fresh random seed each time: the same password never gives the same text twice.
    EXPECT_NE(encipherLoginPassword(spkiBase64(), password),
              encipherLoginPassword(spkiBase64(), password));
}

// A PEM key passes through unchanged. Anything else is wrapped as PUBLIC KEY with no line breaking
// and no final newline, as QUJD shows.
TEST(LoginPassword, PemKeysAreUsedUnchangedAndBareKeysWrapped) {
    const QString pem = pemWithLabel(QStringLiteral("PUBLIC KEY"), spkiBase64());
    EXPECT_EQ(pemPublicKey(pem), pem);
    EXPECT_EQ(pemPublicKey(QStringLiteral("QUJD")),
              QStringLiteral("-----BEGIN PUBLIC KEY-----\nQUJD\n-----END PUBLIC KEY-----"));
}

// An empty key, text that is not base64, and truncated DER must each throw std::runtime_error with
// a non-empty message.
TEST(LoginPassword, UnusableKeysThrowWithTheParsersMessage) {
    const QString keys[] = {QString(), QStringLiteral("not base64 at all"), spkiBase64().left(40)};
    for (const QString& key : keys) {
        try {
            encipherLoginPassword(key, QStringLiteral("pw"));
            ADD_FAILURE() << "no failure for " << key.toStdString();
        } catch (const std::runtime_error& error) {
            EXPECT_STRNE(error.what(), "") << key.toStdString();
        }
    }
}

// Clears the stored server key before the fixture's own teardown, so no test leaves a key behind
// for the next one.
class LoginOperationTest : public DevBackendFixture {
protected:
    void TearDown() override {
        setServerPublicKey({});
        DevBackendFixture::TearDown();
    }
};

// With no key, submitLogin does not throw. It returns code -1 and a message with a fixed prefix
// followed by the parser's text.
TEST_F(LoginOperationTest, WithoutTheServerKeyTheLoginReportsTheParserMessage) {
    setServerPublicKey({});
    const ApiEnvelope reply =
        awaitTask(submitLogin({QStringLiteral("nokey"), QStringLiteral("pw"), true, {}, {}}));
    EXPECT_EQ(reply.code(), -1);
    EXPECT_TRUE(reply.msg().startsWith(QStringLiteral("登录异常: "))) << reply.msg().toStdString();
    EXPECT_GT(reply.msg().size(), QStringLiteral("登录异常: ").size());
}

TEST_F(LoginOperationTest, TheFetchedKeyCarriesTheLoginToTheBackend) {
    backend().addUser(QStringLiteral("op1"), QStringLiteral("op-pass"),
                      QStringLiteral("13700001111"));
    awaitTask(fetchServerPublicKey());
    ASSERT_FALSE(serverPublicKey().isEmpty());

    const ApiEnvelope wrong =
        awaitTask(submitLogin({QStringLiteral("op1"), QStringLiteral("nope"), true, {}, {}}));
    EXPECT_EQ(wrong.value(QStringLiteral("msg")).toString(), QStringLiteral("用户ID或密码错误"));

    // The right password reaches the backend intact: the new device is asked for its SMS code.
    const ApiEnvelope right =
        awaitTask(submitLogin({QStringLiteral("op1"), QStringLiteral("op-pass"), true, {}, {}}));
    EXPECT_EQ(right.value(QStringLiteral("code")).toInt(), 100000);
    const QJsonObject data = right.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("tip")).toInt(), 301);
    EXPECT_EQ(data.value(QStringLiteral("mobile")).toString(), QStringLiteral("137****1111"));
}

// Points the API at a port where nothing listens; the failed fetch must leave the earlier key in
// place.
TEST_F(LoginOperationTest, AFailedKeyFetchKeepsTheKeyItHad) {
    setServerPublicKey(QStringLiteral("earlier-key"));
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:9");
    awaitTask(fetchServerPublicKey());
    EXPECT_EQ(serverPublicKey(), QStringLiteral("earlier-key"));
}

} // namespace
