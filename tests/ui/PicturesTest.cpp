/*
 * Loads each picture from the Qt resource path :/assets/img/<name>.png. It checks that the picture
 * is not null, meets a minimum size and is not mostly transparent.
 */
#include <QImage>
#include <gtest/gtest.h>

// The screens load their pictures by these names; a missing or empty one would leave a gap.
TEST(Pictures, EveryPackagedPictureLoadsAndHasContent) {
    struct Case {
        const char* name;
        QSize minimumSize;
    };
    const Case cases[] = {
        {"nav1", {48, 48}},
        {"nav2", {48, 48}},
        {"nav3", {48, 48}},
        {"nav4", {48, 48}},
        {"nav5", {48, 48}},
        {"logo-100", {100, 100}},
        {"login", {320, 450}},
        {"user", {40, 40}},
        {"exit", {16, 16}},
        {"info", {16, 16}},
        {"refresh", {16, 16}},
        {"warning", {16, 16}},
        {"icon_update", {400, 120}},
        {"setting-back", {1200, 200}},
        {"setting-dictionary", {52, 52}},
        {"setting-dictionary-hover", {52, 52}},
        {"setting-app", {52, 52}},
        {"setting-app-hover", {52, 52}},
        {"setting-feedback", {52, 52}},
        {"setting-feedback-hover", {52, 52}},
        {"setting-protocol", {52, 52}},
        {"setting-protocol-hover", {52, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image(QStringLiteral(":/assets/img/%1.png").arg(QString::fromLatin1(c.name)));
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), c.minimumSize.width());
        EXPECT_GE(image.height(), c.minimumSize.height());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // More than one twentieth of the pixels must have some alpha. A 48 by 48 icon has 2304
        // pixels, and 2304 / 20 = 115, so at least 116 must be painted.
        EXPECT_GT(painted, image.width() * image.height() / 20);
    }
}
