/*
 * Tests for the window sizes: a pure check of the work size computed from a display's work area,
 * then a check that WindowManager switches one widget between a fixed login size and a resizable
 * work size.
 */
#include "shell/WindowManager.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace kelvarn;

// The cases expect 1200 × 850 when the work area is at least that big on both axes, and 85% of
// each side otherwise. For example, 1366 × 728 is shorter than 850, so it gives 1366 × 0.85 =
// 1161.1 by 728 × 0.85 = 618.8.
TEST(WindowSize, WorkSizeFollowsTheDisplaysWorkArea) {
    struct Case {
        QSize available;
        QSizeF expected;
    };
    const Case cases[] = {
        {{1920, 1040}, {1200, 850}},    {{1200, 850}, {1200, 850}}, {{1366, 728}, {1161.1, 618.8}},
        {{1199, 1000}, {1019.15, 850}}, {{}, {1200, 850}}, // a display that reports no work area
                                                           // counts as 1920 × 1080
    };
    for (const Case& c : cases) {
        const QSizeF size = workSizeFor(c.available);
        // A tolerance is used rather than exact equality because the 85% sizes are fractional.
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9) << c.available.width();
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9) << c.available.height();
    }
}

// The login size is pinned by equal minimum and maximum sizes and has no maximize hint. The work
// size keeps its minimum and lifts the maximum; a later login() must pin the window again.
TEST(WindowSize, LoginSizeIsFixedAndWorkSizeResizable) {
    QWidget window;
    WindowManager windows(window);
    windows.prepare(QStringLiteral("VelmoraQuarvo软件"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VelmoraQuarvo软件"));
    EXPECT_EQ(window.size(), QSize(700, 450));
    EXPECT_EQ(window.minimumSize(), QSize(700, 450));
    EXPECT_EQ(window.maximumSize(), QSize(700, 450));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    windows.apply(WindowSizeClass::work(QSize(1200, 850)));
    EXPECT_EQ(window.size(), QSize(1200, 850));
    EXPECT_EQ(window.minimumSize(), QSize(1200, 850));
    // The expected maximum is the smaller of 999999 and QWIDGETSIZE_MAX.
    EXPECT_EQ(window.maximumSize(),
              QSize(999999, 999999).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.isVisible());

    windows.apply(WindowSizeClass::login());
    EXPECT_EQ(window.size(), QSize(700, 450));
    EXPECT_EQ(window.maximumSize(), QSize(700, 450));
}
