#include "settings/StoredTextCipher.h"
#include "BuildConfig.h"

#include <QFile>
#include <gtest/gtest.h>

using kelvarn::StoredTextCipher;

TEST(StoredTextCipher, RoundTripsTextsOfEveryLength) {
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("exactly16bytes!!"),
                                QStringLiteral("傻逼和 mixed 文字"), QString(100, u'x')}) {
        const QString stored = StoredTextCipher::toStored(text);
        EXPECT_NE(stored, text);
        EXPECT_EQ(StoredTextCipher::fromStored(stored), text);
    }
}

// A known answer made outside this code with the development key pieces (AES-192-CBC, the key
// Hs4nRq8ZtBYc2mWv6PxK9dLe, its first 16 bytes as the initialisation vector):
//   printf '冰毒 sample' | openssl enc -aes-192-cbc
//       -K 4873346e5271385a74425963326d57763650784b39644c65
//       -iv 4873346e5271385a74425963326d5776 | base64
TEST(StoredTextCipher, KnownAnswerOfTheDevelopmentKey) {
    if (QByteArray(kelvarn::build::wordKeyA) + kelvarn::build::wordKeyB !=
        "Hs4nRq8ZtBYc2mWv6PxK9dLe")
        GTEST_SKIP() << "built with another word-list key than the development one";
    const QString stored = QStringLiteral("FRZ6LYKb6woeVEXJNEucFA==");
    EXPECT_EQ(StoredTextCipher::toStored(QStringLiteral("冰毒 sample")), stored);
    EXPECT_EQ(StoredTextCipher::fromStored(stored), QStringLiteral("冰毒 sample"));
}

TEST(StoredTextCipher, StoringAnAlreadyEncipheredValueKeepsItAsIs) {
    const QString stored = StoredTextCipher::toStored(QStringLiteral("version-7"));
    EXPECT_EQ(StoredTextCipher::toStored(stored), stored);
}

TEST(StoredTextCipher, PlainlyStoredTextsAreReadAsStored) {
    // Texts saved before encipherment, or by hand: not Base64, Base64 of a wrong length, or
    // Base64 of a whole block that does not end in valid padding.
    for (const QString& plain :
         {QStringLiteral("hello"), QStringLiteral("毒品"), QStringLiteral("abcd"),
          QString::fromLatin1(QByteArray(16, 'A').toBase64())}) {
        EXPECT_EQ(StoredTextCipher::fromStored(plain), plain);
    }
}

TEST(StoredTextCipher, MalformedUtf8InAPlaintextIsReplacedNotRejected) {
    const QByteArray cipher = StoredTextCipher::encipher(QByteArray("ok\xff", 3));
    const QString stored = QString::fromLatin1(cipher.toBase64());
    EXPECT_EQ(StoredTextCipher::fromStored(stored), QStringLiteral("ok\uFFFD"));
}

TEST(StoredTextCipher, PackagedWordListDeciphers) {
    QFile asset(QStringLiteral(":/assets/sw.dat"));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    const auto plain = StoredTextCipher::decipher(asset.readAll());
    ASSERT_TRUE(plain.has_value());
    const QStringList words = QString::fromUtf8(*plain).split(u'\n');
    EXPECT_GE(words.size(), 3);
    EXPECT_TRUE(words.contains(QStringLiteral("cocaine")));
    EXPECT_TRUE(words.contains(QStringLiteral("冰毒")));
}
