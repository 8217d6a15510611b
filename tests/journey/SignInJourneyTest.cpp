// One user's way through the program, as they would click it: a first login that needs the
// picture code after three wrong passwords and the SMS check of a new device, a workspace made in
// the picker, the home shell, logout back to the small login window, and a second login that
// finds the first workspace free again.
#include "support/AwaitTask.h"

#include "DevBackend.h"
#include "account/RememberedCredentials.h"
#include "account/SessionStore.h"
#include "fakes/MemorySecretStore.h"
#include "shell/AppRoot.h"
#include "shell/ApplicationModule.h"
#include "storage/AppDataDir.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspaceRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

using namespace kelvarn;

namespace {

class SignInJourney : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid() && backendState.isValid());
        setAppDataDirOverride(dataDir.path());
        setSecretStoreOverride(&secrets);
        devbackend::DevBackendOptions options;
        options.stateDir = backendState.path();
        options.port = 0;
        options.console = [this](const QString& line) {
            const std::lock_guard lock(consoleMutex);
            console.append(line);
        };
        backend = std::make_unique<devbackend::DevBackend>(options);
        backend->start();
        qputenv("KELVARN_API_BASE", backend->baseUrl().toUtf8());
        uid = backend->addUser(account, password, QStringLiteral("13900139000"));
        module = std::make_unique<ApplicationModule>(window);
        module->start();
    }

    void TearDown() override {
        module.reset();
        backend.reset();
        qunsetenv("KELVARN_API_BASE");
        setSecretStoreOverride(nullptr);
        SessionStore::instance().clearAccessToken();
    }

    // The text after marker on the stand-in's newest console line that holds it.
    QString consoleValue(const QString& marker) {
        const std::lock_guard lock(consoleMutex);
        for (auto line = console.crbegin(); line != console.crend(); ++line) {
            if (const qsizetype at = line->indexOf(marker); at >= 0)
                return line->mid(at + marker.size()).trimmed();
        }
        return {};
    }

    template <typename T = QWidget> T* visible(const QString& name) {
        QList<QWidget*> tops{&window};
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &window && top->isVisible())
                tops.append(top);
        }
        for (QWidget* top : tops) {
            if (top->objectName() == name && top->isVisible() && qobject_cast<T*>(top))
                return qobject_cast<T*>(top);
            for (T* child : top->findChildren<T*>(name)) {
                if (child->isVisible())
                    return child;
            }
        }
        return nullptr;
    }
    template <typename T = QWidget> T* waitFor(const QString& name) {
        T* found = nullptr;
        static_cast<void>(
            QTest::qWaitFor([&] { return (found = visible<T>(name)) != nullptr; }, 10000));
        return found;
    }
    bool click(const QString& name) {
        QWidget* widget = waitFor(name);
        if (!widget)
            return false;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        return true;
    }
    bool type(const QString& name, const QString& text) {
        auto* field = waitFor<QLineEdit>(name);
        if (!field)
            return false;
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Chinese comes from an input method, which commits whole words; QTest types Latin only.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        return true;
    }
    // Fills the form and presses Enter in the password field, as most users do.
    void submit(const QString& typedPassword) {
        ASSERT_TRUE(type(QStringLiteral("loginAccount"), account));
        ASSERT_TRUE(type(QStringLiteral("loginPassword"), typedPassword));
        auto* agree = waitFor<QCheckBox>(QStringLiteral("loginAgree"));
        ASSERT_NE(agree, nullptr);
        if (!agree->isChecked())
            QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(8, agree->height() / 2));
        ASSERT_TRUE(agree->isChecked());
        QTest::keyClick(visible(QStringLiteral("loginPassword")), Qt::Key_Return);
    }
    QString errorText() {
        auto* error = visible<QLabel>(QStringLiteral("loginError"));
        return error ? error->text() : QString();
    }
    bool signedIn() { return module->root() && module->root()->isSignedIn(); }

    QTemporaryDir dataDir;
    QTemporaryDir backendState;
    fakes::MemorySecretStore secrets;
    std::unique_ptr<devbackend::DevBackend> backend;
    std::mutex consoleMutex;
    QStringList console;
    QWidget window;
    std::unique_ptr<ApplicationModule> module;
    const QString account = QStringLiteral("journey");
    const QString password = QStringLiteral("Journey-pass-1");
    qint64 uid = 0;
};

TEST_F(SignInJourney, FromFirstLoginToSecondLogin) {
    ASSERT_NE(waitFor(QStringLiteral("loginPage")), nullptr);
    EXPECT_EQ(window.size(), QSize(700, 450));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VelmoraQuarvo软件"));

    // Three wrong passwords: the backend's message each time, then the picture code.
    for (int attempt = 0; attempt < 3; ++attempt) {
        submit(QStringLiteral("wrong-password"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errorText().isEmpty(); }, 10000)) << attempt;
        if (attempt < 2)
            QTest::qWait(50);
    }
    submit(QStringLiteral("wrong-password"));
    ASSERT_NE(waitFor(QStringLiteral("loginCaptcha")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !consoleValue(QStringLiteral("图形验证码 (") + account + QStringLiteral("):"))
                        .isEmpty();
        },
        10000));

    // The right password and the picture code: this device is new, so the SMS check follows.
    ASSERT_TRUE(type(QStringLiteral("loginCaptcha"), consoleValue(QStringLiteral("图形验证码 (") +
                                                                  account + QStringLiteral("):"))));
    submit(password);
    ASSERT_NE(waitFor(QStringLiteral("verifySendCode")), nullptr);
    EXPECT_FALSE(signedIn());
    ASSERT_TRUE(click(QStringLiteral("verifySendCode")));
    QString smsLine;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(smsLine = consoleValue(QStringLiteral("短信验证码"))).isEmpty(); }, 10000));
    const QString code = smsLine.section(QLatin1Char(' '), -1);
    ASSERT_TRUE(type(QStringLiteral("verifyCode"), code));
    ASSERT_TRUE(click(QStringLiteral("verifyConfirm")));

    // No workspace yet: the picker offers to create one, which is entered at once.
    ASSERT_NE(waitFor(QStringLiteral("workspacePicker")), nullptr);
    EXPECT_NE(visible(QStringLiteral("workspaceEmpty")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("workspaceCreate")));
    ASSERT_TRUE(type(QStringLiteral("textInputField"), QStringLiteral("第一个空间")));
    QTest::keyClick(visible(QStringLiteral("textInputField")), Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("homeShell")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn(); }, 10000));
    EXPECT_EQ(window.maximumSize(), QSize(999999, 999999)) << "the work size is resizable";
    const QList<Workspace> workspaces = awaitTask(listWorkspaces(QString::number(uid)));
    ASSERT_EQ(workspaces.size(), 1);
    EXPECT_EQ(workspaces.first().name, QStringLiteral("第一个空间"));
    const QString folder =
        StoragePaths::workspaceFolder(QString::number(uid), workspaces.first().id);
    EXPECT_EQ(awaitTask(tryLockWorkspaceDir(folder)), nullptr)
        << "the workspace is held while in use";

    // Logout: the small login window again, and the workspace is free.
    ASSERT_TRUE(click(QStringLiteral("logoutButton")));
    ASSERT_NE(waitFor(QStringLiteral("loginPage")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(700, 450); }, 10000));
    EXPECT_FALSE(signedIn());
    {
        auto probe = awaitTask(tryLockWorkspaceDir(folder));
        ASSERT_NE(probe, nullptr) << "logout gives the workspace lock back";
        probe->release();
    }

    // Second login: the device is known now; the picker lists the workspace, which opens.
    submit(password);
    ASSERT_NE(waitFor(QStringLiteral("workspacePicker")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("workspaceRow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn(); }, 10000));
    EXPECT_NE(visible(QStringLiteral("homeShell")), nullptr);
    EXPECT_EQ(awaitTask(tryLockWorkspaceDir(folder)), nullptr);
}

} // namespace
