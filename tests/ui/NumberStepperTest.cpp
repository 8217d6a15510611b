/*
 * Checks NumberStepper's clamping, its shown text and its valueChanged signal under typing, arrow
 * clicks, wheel turns and setValue. Each Gesture is a function that acts on a shown stepper,
 * finding its field or arrow buttons by object name. A table pairs a range and starting value with
 * a gesture and the value expected after it.
 */
#include "ui/NumberStepper.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

using namespace kelvarn;

namespace {

// Minimum, maximum, step, and the value set before the gesture.
struct Range {
    int minimum;
    int maximum;
    int step;
    int start;
};

constexpr Range kConcurrency{1, 30, 1, 5};
// Starts on a step of 500. Two clicks up give 500 + 2 × 500 = 1500, and three clicks down from 500
// stop at 0.
constexpr Range kDelay{0, 2000, 500, 500};

using Gesture = std::function<void(NumberStepper&)>;

Gesture typing(const QString& text) {
    return [text](NumberStepper& stepper) {
        auto* field = stepper.findChild<QLineEdit*>(QStringLiteral("stepperField"));
        // Selects the current text so that typing replaces it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    };
}

Gesture clicking(const char* arrow, int times = 1) {
    return [arrow, times](NumberStepper& stepper) {
        auto* button = stepper.findChild<QToolButton*>(QString::fromLatin1(arrow));
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
    };
}

// 120 units of angle delta is one notch of a standard wheel. The event is sent straight to the
// field, as a wheel turned over it would be.
Gesture wheeling(QPoint angleDelta) {
    return [angleDelta](NumberStepper& stepper) {
        auto* field = stepper.findChild<QLineEdit*>(QStringLiteral("stepperField"));
        const QPointF inside(field->width() / 2.0, field->height() / 2.0);
        QWheelEvent wheel(inside, field->mapToGlobal(inside), QPoint(), angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(field, &wheel);
    };
}

} // namespace

TEST(NumberStepper, TypingArrowsAndWheelGiveClampedValuesAndShowThemAtOnce) {
    struct Case {
        const char* what;
        Range range;
        Gesture gesture;
        int expected;
    };
    // The 21-digit input exceeds any int, yet the case expects the maximum. A positive sideways
    // delta is expected to step down, and a wheel down at the minimum leaves the value where it
    // is.
    const Case cases[] = {
        {"a number in range", kConcurrency, typing(QStringLiteral("12")), 12},
        {"above the range", kConcurrency, typing(QStringLiteral("99")), 30},
        {"below the range", kConcurrency, typing(QStringLiteral("0")), 1},
        {"too long for an integer", kDelay, typing(QStringLiteral("123456789012345678901")), 2000},
        {"not a number", kConcurrency, typing(QStringLiteral("abc")), 5},
        {"digits after letters", kConcurrency, typing(QStringLiteral("x7")), 7},
        {"a delay", kDelay, typing(QStringLiteral("1500")), 1500},
        {"up", kConcurrency, clicking("stepperUp"), 6},
        {"down", kConcurrency, clicking("stepperDown"), 4},
        {"up past the top", kConcurrency, clicking("stepperUp", 40), 30},
        {"down past the bottom", kDelay, clicking("stepperDown", 3), 0},
        {"a step of 500", kDelay, clicking("stepperUp", 2), 1500},
        {"wheel up", kConcurrency, wheeling({0, 120}), 6},
        {"wheel down", kConcurrency, wheeling({0, -120}), 4},
        {"wheel sideways", kConcurrency, wheeling({120, 0}), 4},
        {"wheel without movement", kConcurrency, wheeling({0, 0}), 5},
        {"wheel down at the bottom", {0, 2000, 500, 0}, wheeling({0, -120}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberStepper stepper(QStringLiteral("同时查询"), c.range.minimum, c.range.maximum,
                              c.range.step);
        stepper.setValue(c.range.start);
        stepper.show();
        QSignalSpy changes(&stepper, &NumberStepper::valueChanged);
        c.gesture(stepper);
        EXPECT_EQ(stepper.value(), c.expected);
        EXPECT_EQ(stepper.findChild<QLineEdit*>(QStringLiteral("stepperField"))->text(),
                  QString::number(c.expected));
        // When the value should not move, no signal may be sent at all. Otherwise only the last
        // emission is checked, since a gesture may emit more than once on its way.
        if (c.expected == c.range.start)
            EXPECT_EQ(changes.count(), 0);
        else
            EXPECT_EQ(changes.last().at(0).toInt(), c.expected);
    }
}

TEST(NumberStepper, AnEmptiedBoxShowsTheValueAgainWhenLeft) {
    NumberStepper stepper(QStringLiteral("失败重试"), 1, 30, 1);
    stepper.setValue(3);
    stepper.show();
    auto* field = stepper.findChild<QLineEdit*>(QStringLiteral("stepperField"));
    field->selectAll();
    // Emptying the field leaves the value at 3; only leaving with Return puts the text back.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(stepper.value(), 3);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("3"));
}

TEST(NumberStepper, SetValueClampsAndSaysOnlyRealChanges) {
    NumberStepper stepper(QStringLiteral("延迟(ms)"), 0, 2000, 500);
    QSignalSpy changes(&stepper, &NumberStepper::valueChanged);
    // 5000 clamps to 2000 and emits. Setting 2000 again emits nothing, and -1 clamps to 0 and
    // emits, so there are exactly two signals.
    stepper.setValue(5000);
    stepper.setValue(2000);
    stepper.setValue(-1);
    EXPECT_EQ(stepper.value(), 0);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2000);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 0);
}
