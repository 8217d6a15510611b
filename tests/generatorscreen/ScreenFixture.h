#pragma once

#include "support/TemporaryWorkspace.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

// A workspace in a temporary folder and a window to put a screen in, so that its notices and
// window-modal dialogs have somewhere to appear. Usage events go to a closed local port.
class ScreenFixture : public TemporaryWorkspace {
protected:
    void SetUp() override {
        qputenv("KELVARN_API_BASE", "http://127.0.0.1:9");
        TemporaryWorkspace::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1200, 850);
    }
    void TearDown() override {
        window.reset();
        QTest::qWait(50);
        TemporaryWorkspace::TearDown();
    }

    // The notice on screen now, or empty text.
    QString notice() const;
    // Waits until the notice reads text; false after ms.
    bool waitForNotice(const QString& text, int ms = 10000) const;
    // The visible top-level dialog of that objectName.
    static QWidget* dialog(const QString& objectName);
    // Clicks button in the dialog once it shows; false when it never showed.
    static bool answerDialog(const QString& dialogName, const QString& buttonName);
    template <typename T = QWidget> T* child(const QString& name) const {
        return window->findChild<T*>(name);
    }

    std::unique_ptr<QWidget> window;
};
