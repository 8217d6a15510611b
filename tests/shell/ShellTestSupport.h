#pragma once

#include "storage/AppDataDir.h"
#include "storage/WorkspaceClaim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The visible widget of type T named name in any window or dialog; null when none shows.
template <typename T = QWidget> T* shownWidget(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name && qobject_cast<T*>(top))
            return qobject_cast<T*>(top);
        for (T* child : top->findChildren<T*>(name)) {
            if (child->isVisibleTo(top))
                return child;
        }
    }
    return nullptr;
}

// Waits until the widget shows; fails the test when it does not come.
template <typename T = QWidget> T* awaitShown(const QString& name) {
    T* found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (found = shownWidget<T>(name)) != nullptr; }, 10000))
        << name.toStdString() << " did not show";
    return found;
}

inline void clickShown(const QString& name) {
    QWidget* widget = awaitShown(name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A fresh application folder per test; no workspace lock outlives the test.
class TemporaryAppFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kelvarn::setAppDataDirOverride(folder.path());
    }
    void TearDown() override {
        // Dialogs a failed test left open must not answer the next test.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top))
                top->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kelvarn::releaseCurrentWorkspaceLock();
    }

    QTemporaryDir folder;
};
