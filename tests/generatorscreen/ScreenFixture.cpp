/*
 * Helpers that find the window's notice and visible top-level dialogs by object name, and wait for
 * them by spinning the event loop.
 */
#include "ScreenFixture.h"

#include "ui/NoticeBar.h"

QString ScreenFixture::notice() const {
    const kelvarn::NoticeBar* bar = kelvarn::NoticeBar::of(window.get());
    // A hidden bar counts as no notice, so waitForNotice matches text only while it is shown.
    return bar && bar->isVisible() ? bar->text() : QString();
}

bool ScreenFixture::waitForNotice(const QString& text, int ms) const {
    return QTest::qWaitFor([&] { return notice() == text; }, ms);
}

QWidget* ScreenFixture::dialog(const QString& objectName) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == objectName && top->isVisible())
            return top;
    }
    return nullptr;
}

bool ScreenFixture::answerDialog(const QString& dialogName, const QString& buttonName) {
    // The dialog is looked up again after the wait, as dialog() only returns one while it is
    // visible.
    if (!QTest::qWaitFor([&] { return dialog(dialogName) != nullptr; }, 5000))
        return false;
    auto* button = dialog(dialogName)->findChild<QPushButton*>(buttonName);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}
