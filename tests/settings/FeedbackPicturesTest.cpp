#include "settings/FeedbackPictures.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Uploads answer in any order relative to removals: each address stays with its own picture,
// and one that answers for a picture no longer chosen joins nothing.
TEST(FeedbackPicturesTest, AddressesFollowTheirOwnPictures) {
    FeedbackPictures pictures;
    const auto a = pictures.add(QStringLiteral("/p/a.png"));
    pictures.setAddress(a, QStringLiteral("https://x/a"));
    EXPECT_FALSE(pictures.isUploading());
    const auto b = pictures.add(QStringLiteral("/p/b.png"));
    EXPECT_TRUE(pictures.isUploading());
    EXPECT_TRUE(pictures.remove(b)); // while its upload runs
    EXPECT_FALSE(pictures.isUploading());
    pictures.setAddress(b, QStringLiteral("https://x/b"));
    EXPECT_EQ(pictures.addresses(), QStringList{QStringLiteral("https://x/a")});

    const auto c = pictures.add(QStringLiteral("/p/c.png"));
    pictures.setAddress(c, QStringLiteral("https://x/c"));
    EXPECT_TRUE(pictures.remove(a));
    EXPECT_EQ(pictures.addresses(), QStringList{QStringLiteral("https://x/c")});
    ASSERT_EQ(pictures.pictures().size(), 1);
    EXPECT_EQ(pictures.pictures().first().localPath, QStringLiteral("/p/c.png"));

    // The same file chosen twice is two pictures; a failed upload removes only its own.
    const auto first = pictures.add(QStringLiteral("/p/d.png"));
    const auto second = pictures.add(QStringLiteral("/p/d.png"));
    pictures.setAddress(first, QStringLiteral("https://x/d1"));
    EXPECT_TRUE(pictures.remove(second));
    EXPECT_FALSE(pictures.remove(second));
    EXPECT_EQ(pictures.addresses(),
              (QStringList{QStringLiteral("https://x/c"), QStringLiteral("https://x/d1")}));

    const auto late = pictures.add(QStringLiteral("/p/e.png"));
    pictures.clear();
    pictures.setAddress(late, QStringLiteral("https://x/e"));
    EXPECT_TRUE(pictures.addresses().isEmpty());
    EXPECT_TRUE(pictures.pictures().isEmpty());
}

TEST(FeedbackPicturesTest, FullAtFivePictures) {
    FeedbackPictures pictures;
    for (int i = 0; i < FeedbackPictures::maxPictures; ++i) {
        EXPECT_FALSE(pictures.isFull()) << i;
        pictures.add(QStringLiteral("/p/%1.png").arg(i));
    }
    EXPECT_TRUE(pictures.isFull());
    EXPECT_TRUE(pictures.remove(pictures.pictures().at(2).ticket));
    EXPECT_FALSE(pictures.isFull());
}

} // namespace
