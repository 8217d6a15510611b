/*
 * Posts notices from a page inside a window and checks the single bar found on that window: its
 * text, its action button, its colour, its timeout and its place. The fixture shows and exposes
 * the window before each test, so visibility, painting and geometry checks work on a window
 * already on screen.
 */
#include "ui/NoticeBar.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kelvarn;

namespace {

class NoticeBarTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Looks the bar up from the window even though notices are posted from page, so every check
    // also proves the bar belongs to the window.
    NoticeBar* bar() { return NoticeBar::of(&window); }
    QPushButton* actionButton() {
        return bar()->findChild<QPushButton*>(QStringLiteral("noticeAction"));
    }

    QWidget window;
    QWidget page{&window}; // notices are posted from widgets inside the window
};

} // namespace

TEST_F(NoticeBarTest, ANewNoticeReplacesTheOneOnScreen) {
    int firstActionRuns = 0;
    // Fields in order: text, duration, error flag, button label and the action the button runs.
    NoticeBar::post(&page, {QStringLiteral("导出成功"), Notice::kAction, false,
                            QStringLiteral("打开文件"), [&] {
                                ++firstActionRuns;
                            }});
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->text(), QStringLiteral("导出成功"));
    EXPECT_TRUE(actionButton()->isVisible());

    NoticeBar::post(&page, {.text = QStringLiteral("已复制"), .duration = Notice::kHint});
    // A second post reuses the one bar rather than adding another.
    EXPECT_EQ(window.findChildren<NoticeBar*>().size(), 1);
    EXPECT_EQ(bar()->text(), QStringLiteral("已复制"));
    // The replaced notice takes its button with it.
    EXPECT_FALSE(actionButton()->isVisible());
    // Replacing a notice must not run its action.
    EXPECT_EQ(firstActionRuns, 0);
}

TEST_F(NoticeBarTest, TheErrorVariantIsRedAndThePlainOneIsNot) {
    struct Case {
        bool error;
        bool red;
    };
    // Both posts reuse the same bar, so the second case also shows that the red goes away.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        NoticeBar::post(&page, {.text = QStringLiteral("删除失败: 磁盘已满"),
                                .duration = Notice::kResult,
                                .error = c.error});
        const QImage picture = bar()->grab().toImage();
        // A point inside the rounded background, left of the text.
        const QColor background = picture.pixelColor(5, picture.height() / 2);
        // Counts as red only with strong red and little green. For example, red 230 with green 60
        // passes, while a grey of 200 and 200 does not.
        const bool red = background.red() > 200 && background.green() < 120;
        EXPECT_EQ(red, c.red) << background.name().toStdString();
    }
}

TEST_F(NoticeBarTest, TheActionButtonRunsTheActionAndHidesTheBar) {
    int runs = 0;
    NoticeBar::post(&page, {QStringLiteral("导出成功"), Notice::kAction, false,
                            QStringLiteral("打开文件"), [&] {
                                ++runs;
                            }});
    QTest::mouseClick(actionButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(bar()->isVisible());
    // After the action runs, the bar is hidden and its text cleared.
    EXPECT_EQ(bar()->text(), QString());
}

TEST_F(NoticeBarTest, ItHidesWhenItsTimeIsUp) {
    NoticeBar::post(&page, {.text = QStringLiteral("已保存"), .duration = 30ms});
    EXPECT_TRUE(bar()->isVisible());
    // qWaitFor's default timeout is far longer than the 30 ms duration.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar()->isVisible(); }));
}

TEST_F(NoticeBarTest, ItSitsInsideTheWindowAndFollowsItsSize) {
    NoticeBar::post(&page, {.text = QStringLiteral("已保存"), .duration = Notice::kResult});
    for (const QSize size : {QSize(900, 600), QSize(420, 300)}) {
        window.resize(size);
        // Lets the bar react to the resize before its geometry is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.rect().contains(bar()->geometry()))
            << size.width() << "x" << size.height();
        // Allows one pixel either way for a width that halves unevenly.
        EXPECT_NEAR(bar()->geometry().center().x(), window.width() / 2, 1);
    }
}
