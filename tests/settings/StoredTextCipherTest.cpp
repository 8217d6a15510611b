#include "settings/StoredTextCipher.h"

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
