// The control bar and the empty table: steppers, start with nothing to run, adding names.
#include "QueryScreenFixture.h"

#include "ui/NameListDialog.h"
#include "ui/NumberStepper.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWheelEvent>

namespace kelvarn::screentest {

namespace {

using QueryControlsTest = QueryScreenFixture;

// Builds a vertical wheel event of delta angle units at local point (5, 5) and delivers it
// synchronously with sendEvent, so the field gets it without the pointer being over it; 120 is one
// standard wheel notch.
void wheel(QWidget* target, int delta) {
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The cases run in order on the same live steppers, so each one starts from the value the previous
// case left.
TEST_F(QueryControlsTest, SteppersClampTypedValuesIgnoreOtherTextAndStepByArrowAndWheel) {
    openScreen();
    enum class Input { Type, Up, Down, WheelUp, WheelDown };
    struct Case {
        const char* stepper;
        Input input;
        QString typed;
        int expected;
    };
    // Typing "99" clamps to 30, and "abc" is then rejected, leaving that 30. The delay field goes
    // from 500 to 1000 by wheel up and back to 500 by wheel down. Two Down clicks from 500 both
    // end at 0, so 0 is the floor. Typed values below the bottom of the range become 1 for
    // concurrency and retries.
    const Case cases[] = {
        {"concurrencyStepper", Input::Type, u"0"_qs, 1},
        {"concurrencyStepper", Input::Type, u"12"_qs, 12},
        {"concurrencyStepper", Input::Type, u"99"_qs, 30},
        {"concurrencyStepper", Input::Type, u"abc"_qs, 30},
        {"delayStepper", Input::Type, u"5000"_qs, 2000},
        {"delayStepper", Input::Type, u"500"_qs, 500},
        {"delayStepper", Input::WheelUp, {}, 1000},
        {"delayStepper", Input::WheelDown, {}, 500},
        {"delayStepper", Input::Down, {}, 0},
        {"delayStepper", Input::Down, {}, 0},
        {"retriesStepper", Input::Up, {}, 16},
        {"retriesStepper", Input::Type, u"0"_qs, 1},
    };
    for (const Case& c : cases) {
        // Arrow and wheel cases carry empty text, so their trace shows only the stepper name.
        SCOPED_TRACE(std::string(c.stepper) + " " + c.typed.toStdString());
        auto* stepper = child<NumberStepper>(QString::fromLatin1(c.stepper));
        auto* field = stepper->findChild<QLineEdit*>(u"stepperField"_qs);
        switch (c.input) {
        case Input::Type:
            // Selecting all first makes the typed text replace the current value instead of being
            // appended to it. Enter then commits it.
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, c.typed);
            QTest::keyClick(field, Qt::Key_Enter);
            break;
        case Input::Up:
            QTest::mouseClick(stepper->findChild<QWidget*>(u"stepperUp"_qs), Qt::LeftButton);
            break;
        case Input::Down:
            QTest::mouseClick(stepper->findChild<QWidget*>(u"stepperDown"_qs), Qt::LeftButton);
            break;
        case Input::WheelUp:
            wheel(field, 120);
            break;
        case Input::WheelDown:
            wheel(field, -120);
            break;
        }
        // Both the value and the field are checked, so a clamped or rejected entry must also be
        // redrawn as the clamped number.
        EXPECT_EQ(stepper->value(), c.expected);
        EXPECT_EQ(field->text(), QString::number(c.expected));
    }
}

TEST_F(QueryControlsTest, AnEmptyTableSaysSoAndRefusesToStartOrDeleteAll) {
    openScreen();
    auto* empty = child<QLabel>(u"queryEmpty"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return empty->isVisible(); }, kWaitMs));
    EXPECT_EQ(empty->text(), u"暂无数据"_qs);

    // With no names, starting only shows a notice, and the runner must stay idle.
    click(u"startStopButton"_qs);
    EXPECT_TRUE(waitForNotice(u"请先添加域名"_qs));
    EXPECT_FALSE(runner->isRunning());

    click(u"deleteAllButton"_qs);
    EXPECT_TRUE(waitForNotice(u"暂无域名"_qs));
    // The pause gives a confirm dialog time to appear before the check below looks for one.
    QTest::qWait(100);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == u"deleteConfirmDialog" && top->isVisible());
}

TEST_F(QueryControlsTest, AddedNamesAreNormalisedAndLinesWithoutADotNeverLeaveTheDialog) {
    openScreen();
    click(u"addNamesButton"_qs);
    QWidget* shown = dialog(u"addNamesDialog"_qs);
    ASSERT_NE(shown, nullptr);
    auto* text = shown->findChild<QPlainTextEdit*>(u"addNamesText"_qs);
    // The input mixes CRLF, a blank line, surrounding spaces and capitals. Only the two dotted
    // lines reach the store, trimmed and lowercased.
    text->setPlainText(u"a.com\r\n\r\n  B.COM  \nnodot\n"_qs);
    answer(u"addNamesDialog"_qs, u"addNamesConfirm"_qs);

    ASSERT_TRUE(waitForCounters(2));
    EXPECT_EQ(column(u"SELECT domain FROM query_results ORDER BY domain"_qs),
              (QStringList{u"a.com"_qs, u"b.com"_qs}));
    ASSERT_TRUE(waitForRows());
    EXPECT_EQ(shownText(0, QueryTableModel::DomainColumn), u"a.com"_qs);
    EXPECT_FALSE(child<QLabel>(u"queryEmpty"_qs)->isVisible());

    // Cancelling the dialog must leave the two stored names as they were.
    click(u"addNamesButton"_qs);
    answer(u"addNamesDialog"_qs, u"addNamesCancel"_qs);
    QTest::qWait(100);
    EXPECT_EQ(model()->total(), 2);
}

TEST(NameListDialog, KeepsTrimmedLinesWithADot) {
    // Lone "\r" also splits lines, so "x" is dropped for having no dot while "." is kept.
    EXPECT_EQ(NameListDialog::namesIn(u"a.com\r\n\r\n b.net \n\nx\r.\r"_qs),
              (QStringList{u"a.com"_qs, u"b.net"_qs, u"."_qs}));
}

} // namespace kelvarn::screentest
