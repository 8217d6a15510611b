#pragma once

#include "fakes/FakeWhoisServer.h"
#include "lookup/LookupTables.h"
#include "shell/ShellTestSupport.h"
#include "support/TemporaryWorkspace.h"
#include "ui/NoticeBar.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

// A workspace in a temporary folder and a loopback WHOIS registry; the suffixes a test routes go
// to that registry (or wherever the test says) and every other suffix has no server at all, so
// nothing leaves the machine.
class ScreenFixture : public TemporaryWorkspace {
protected:
    void SetUp() override {
        TemporaryWorkspace::SetUp();
        ASSERT_TRUE(registry.listen());
        route({QStringLiteral("com"), QStringLiteral("cn")}, registry.address());
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        TemporaryWorkspace::TearDown();
        kelvarn::LookupTables::install(kelvarn::LookupTables::builtIn());
    }

    static void route(const QStringList& suffixes, const QString& whoisServer) {
        QList<kelvarn::SuffixSetting> settings;
        for (const QString& suffix : suffixes)
            settings.append({QLatin1Char('.') + suffix, whoisServer, QString()});
        kelvarn::installSuffixTables(settings);
    }

    // The visible widget of that type and name anywhere in the application's windows.
    template <typename T = QWidget> static T* find(const QString& name) {
        return shownWidget<T>(name);
    }
    template <typename T = QWidget> static T* waitFor(const QString& name) {
        T* found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = find<T>(name)) != nullptr; }, 5000))
            return nullptr;
        return found;
    }
    static void click(const QString& name) {
        auto* button = waitFor<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types the path into a (non-native) file dialog's name box and confirms, as a user would.
    static void chooseInFileDialog(QFileDialog* dialog, const QString& path) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    }
    static QString notice(QWidget* context) {
        const kelvarn::NoticeBar* bar = kelvarn::NoticeBar::of(context);
        return bar ? bar->text() : QString();
    }
    static bool waitForNotice(QWidget* context, const QString& text) {
        return QTest::qWaitFor([&] { return notice(context) == text; }, 10000);
    }

    kelvarn::fakes::FakeWhoisServer registry;
};
