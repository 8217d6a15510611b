/*
 * Drives the login page widget by widget against the development backend, with an in-memory secret
 * store. Each test opens a fresh page in a 700x450 window, waits for the server key, then types,
 * clicks and presses Enter like a user. Captcha and SMS codes are read back from the backend's
 * console lines. The cases cover validation, the remembered login and its placeholder, the captcha
 * after three failures, the SMS check of a new device, network and secret store failures, the
 * window closing mid-request and the forced update.
 */
#include "DevBackendFixture.h"

#include "account/DeviceVerificationView.h"
#include "account/LoginOperation.h"
#include "account/LoginPage.h"
#include "account/RememberedCredentials.h"
#include "account/SessionStore.h"
#include "fakes/ClosedLoopbackPort.h"
#include "fakes/MemorySecretStore.h"
#include "storage/WorkspaceDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kelvarn;

namespace {

class LoginPageTest : public DevBackendFixture {
protected:
    void SetUp() override {
        DevBackendFixture::SetUp();
        setSecretStoreOverride(&secrets);
        // Clearing the key makes openPage's wait depend on this test's page fetching it, not on a
        // key left by an earlier test.
        setServerPublicKey({});
    }

    void TearDown() override {
        // The window goes first so its page is deleted before the secret store override is
        // removed.
        window.reset();
        // Dialogs still at top level are deleted so none carries into the next test.
        closeDialogs();
        setSecretStoreOverride(nullptr);
        setServerPublicKey({});
        DevBackendFixture::TearDown();
    }

    // A child of the visible dialog named dialogName, once the dialog shows.
    template <typename T> static T* inDialog(const QString& dialogName, const QString& childName) {
        T* found = nullptr;
        // Polls every top-level widget, as the dialog may appear only after some turns of the
        // event loop; null when it never shows within qWaitFor's default timeout.
        [[maybe_unused]] const bool shown = QTest::qWaitFor([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // With several visible dialogs of that name, the last one listed decides the
                // result.
                if (top->objectName() == dialogName && top->isVisible())
                    found = top->findChild<T*>(childName);
            }
            return found != nullptr;
        });
        return found;
    }

    static void closeDialogs() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top))
                delete top;
        }
    }

    // The page in a window of the login size, once it has its key and remembered values.
    LoginPage& openPage() {
        window = std::make_unique<QWidget>();
        window->resize(700, 450);
        // The success callback only records the user id, so a test checks that no login succeeded
        // by succeededWith staying empty.
        page = new LoginPage(
            startupDatabase, [this](const QString& userId) { succeededWith = userId; },
            window.get());
        // The page is a child without a layout, so it is sized to the window by hand.
        page->resize(700, 450);
        window->show();
        // The shared server key turning non-empty shows the page has fetched it.
        EXPECT_TRUE(QTest::qWaitFor([] { return !serverPublicKey().isEmpty(); }));
        QTest::qWait(20); // the remembered values arrive in the same turn of the loop
        return *page;
    }

    template <typename T = QWidget> T* widget(const QString& name) const {
        T* found = page->findChild<T*>(name);
        // Each lookup expects a hit, so a widget that is not found is reported by its name.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void type(const QString& name, const QString& text) const {
        auto* field = widget<QLineEdit>(name);
        field->setFocus();
        // Selecting all first makes the typed text replace whatever the field held.
        field->selectAll();
        // keyClicks types Latin text key by key, so each keystroke reaches the field's edit
        // handling.
        QTest::keyClicks(field, text);
    }

    void click(const QString& name) const {
        QWidget* target = widget(name);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    void agree() const {
        // Clicks only when unticked, since a click on a ticked box would untick it.
        if (!widget<QCheckBox>(QStringLiteral("loginAgree"))->isChecked())
            click(QStringLiteral("loginAgree"));
    }

    // Clicks a button that starts a login and waits for the request to end.
    void submitWith(const QString& button = QStringLiteral("loginButton")) const {
        click(button);
        // Done when the page is no longer busy or is gone; the QPointer turns null once the page
        // is deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page || !page->isBusy(); }));
    }

    void fillForm(const QString& account, const QString& password) const {
        type(QStringLiteral("loginAccount"), account);
        type(QStringLiteral("loginPassword"), password);
        agree();
    }

    QString errorShown() const { return widget<QLabel>(QStringLiteral("loginError"))->text(); }

    static QString captchaAnswer(const QString& account) {
        // The answer is read back from the backend's console with lastConsoleValue, by the marker
        // that names the account.
        return lastConsoleValue(QStringLiteral("图形验证码 (") + account + QStringLiteral("):"));
    }

    // From the verification view: asks for the SMS code, types it and confirms; the caller waits
    // for what follows.
    void passSmsCheck(qint64 uid) const {
        click(QStringLiteral("verifySendCode"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->findChild<DeviceVerificationView*>()->countdown() > 0; }));
        // The SMS code is found by the user's uid in its console marker.
        type(QStringLiteral("verifyCode"), lastConsoleValue(QStringLiteral("(uid %1):").arg(uid)));
        click(QStringLiteral("verifyConfirm"));
    }

    // Remembered values live in values; failWrites makes writes to it fail.
    fakes::MemorySecretStore secrets;
    WorkspaceDatabase startupDatabase;
    std::unique_ptr<QWidget> window;
    QPointer<LoginPage> page;
    // Empty until the page reports a successful login with the user id.
    std::optional<QString> succeededWith;
};

TEST_F(LoginPageTest, ValidationReportsTheFirstMissingPiece) {
    struct Case {
        QString account;
        QString password;
        bool agreed;
        QString expected;
    };
    // Checks run account, then password, then agreement: an empty account wins even when the
    // password is given and the box ticked, or when all three are missing.
    const Case cases[] = {
        {{}, {}, false, QStringLiteral("请输入用户名！")},
        {{}, QStringLiteral("pw"), true, QStringLiteral("请输入用户名！")},
        {QStringLiteral("someone"), {}, true, QStringLiteral("请输入密码！")},
        {QStringLiteral("someone"), QStringLiteral("pw"), false, QStringLiteral("请勾选协议！")},
    };
    openPage();
    for (const Case& c : cases) {
        // Values are set directly, without typing, so each case starts from exactly its own form.
        widget<QLineEdit>(QStringLiteral("loginAccount"))->setText(c.account);
        widget<QLineEdit>(QStringLiteral("loginPassword"))->setText(c.password);
        widget<QCheckBox>(QStringLiteral("loginAgree"))->setChecked(c.agreed);
        // Enter submits from any field, also while the button waits for the agreement tick.
        QTest::keyClick(widget(QStringLiteral("loginPassword")), Qt::Key_Return);
        EXPECT_EQ(errorShown(), c.expected) << c.expected.toStdString();
        // Validation stops before any request, so the page never turns busy.
        EXPECT_FALSE(page->isBusy());
    }
    EXPECT_FALSE(succeededWith);
}

TEST_F(LoginPageTest, TheButtonWaitsForTheAgreementAndEnterSendsTheLogin) {
    backend().addUser(QStringLiteral("enter1"), QStringLiteral("right"),
                      QStringLiteral("13500000001"));
    openPage();
    auto* button = widget<QPushButton>(QStringLiteral("loginButton"));
    // Disabled until the agreement is ticked, which fillForm does below.
    EXPECT_FALSE(button->isEnabled());
    fillForm(QStringLiteral("enter1"), QStringLiteral("wrong"));
    EXPECT_TRUE(button->isEnabled());
    // Key_Enter, the keypad key, submits as Return does in the other tests.
    QTest::keyClick(widget(QStringLiteral("loginPassword")), Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->errorText().isEmpty(); }));
    EXPECT_EQ(errorShown(), QStringLiteral("用户ID或密码错误"));
}

TEST_F(LoginPageTest, ARememberedPasswordIsSentOnlyWhileItsPlaceholderStands) {
    struct Case {
        const char* what;
        bool editPassword;
        bool expectVerification;
    };
    const Case cases[] = {{"placeholder untouched", false, true},
                          {"one character removed", true, false}};
    backend().addUser(QStringLiteral("remember1"), QStringLiteral("stored-pass"),
                      QStringLiteral("13500000002"));
    for (const Case& c : cases) {
        // Each case starts from the same remembered account and password, which the page reads
        // when it opens.
        secrets.values = {
            {QStringLiteral("remembered_login_account"), QStringLiteral("remember1")},
            {QStringLiteral("remembered_login_password"), QStringLiteral("stored-pass")}};
        // A new openPage replaces the window, deleting the previous case's page.
        openPage();
        auto* password = widget<QLineEdit>(QStringLiteral("loginPassword"));
        EXPECT_EQ(widget<QLineEdit>(QStringLiteral("loginAccount"))->text(),
                  QStringLiteral("remember1"));
        // The field shows rememberedPasswordPlaceholder, not the stored password.
        EXPECT_EQ(password->text(), rememberedPasswordPlaceholder()) << c.what;
        EXPECT_TRUE(widget<QCheckBox>(QStringLiteral("loginRemember"))->isChecked());
        if (c.editPassword) {
            password->setFocus();
            // Removing one character from the end is enough for the field to count as typed.
            password->end(false);
            QTest::keyClick(password, Qt::Key_Backspace);
        }
        agree();
        submitWith();
        // The stored password passes and the new device is asked for its SMS code; the typed
        // 34 bullets do not.
        EXPECT_EQ(page->isVerifying(), c.expectVerification) << c.what;
        // The edited placeholder is sent as typed, so the backend refuses it.
        if (!c.expectVerification) {
            EXPECT_EQ(page->errorText(), QStringLiteral("用户ID或密码错误")) << c.what;
        }
    }
}

TEST_F(LoginPageTest, ChangingTheAccountEmptiesThePlaceholder) {
    secrets.values = {{QStringLiteral("remembered_login_account"), QStringLiteral("remember2")},
                      {QStringLiteral("remembered_login_password"), QStringLiteral("pw")}};
    openPage();
    auto* account = widget<QLineEdit>(QStringLiteral("loginAccount"));
    account->setFocus();
    account->end(false);
    // Any edit of the account clears the placeholder, so the remembered password is not sent for
    // another account.
    QTest::keyClicks(account, QStringLiteral("x"));
    EXPECT_TRUE(widget<QLineEdit>(QStringLiteral("loginPassword"))->text().isEmpty());
    agree();
    click(QStringLiteral("loginButton"));
    // With the placeholder gone, the submit stops at the missing password.
    EXPECT_EQ(page->errorText(), QStringLiteral("请输入密码！"));
}

TEST_F(LoginPageTest, ClearingTheRememberTickForgetsTheStoredLogin) {
    secrets.values = {{QStringLiteral("remembered_login_account"), QStringLiteral("remember3")},
                      {QStringLiteral("remembered_login_password"), QStringLiteral("pw")}};
    openPage();
    click(QStringLiteral("loginRemember"));
    // Unticking remember empties the secret store, possibly after a turn of the event loop, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return secrets.values.isEmpty(); }));
    EXPECT_TRUE(widget<QLineEdit>(QStringLiteral("loginPassword"))->text().isEmpty());
    EXPECT_EQ(widget<QLineEdit>(QStringLiteral("loginAccount"))->text(),
              QStringLiteral("remember3"));
}

TEST_F(LoginPageTest, ThreeWrongPasswordsBringTheCaptchaThatTheNextSubmitNeeds) {
    backend().addUser(QStringLiteral("captcha1"), QStringLiteral("right"),
                      QStringLiteral("13500000003"));
    openPage();
    fillForm(QStringLiteral("captcha1"), QStringLiteral("wrong"));
    auto* captchaRow = widget(QStringLiteral("loginCaptcha"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The row stays hidden before each of the three failing submits.
        EXPECT_FALSE(captchaRow->isVisible()) << attempt;
        submitWith();
    }
    // The third failure answers tip 104: the row shows and a picture is asked for.
    EXPECT_TRUE(page->isCaptchaShown());
    EXPECT_TRUE(captchaRow->isVisible());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !captchaAnswer(QStringLiteral("captcha1")).isEmpty(); }));
    const QString firstAnswer = captchaAnswer(QStringLiteral("captcha1"));
    // The picture has arrived once the button's icon is wider than 20 pixels.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return widget<QPushButton>(QStringLiteral("loginCaptchaImage"))->iconSize().width() > 20;
    }));

    click(QStringLiteral("loginButton"));
    // With the row shown, an empty captcha stops the submit before any request.
    EXPECT_EQ(page->errorText(), QStringLiteral("请输入验证码！"));

    // Clicking the picture brings a new one.
    click(QStringLiteral("loginCaptchaImage"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return captchaAnswer(QStringLiteral("captcha1")) != firstAnswer; }));
    // The form still holds the wrong password, so it is replaced before the captcha answer is
    // typed.
    type(QStringLiteral("loginPassword"), QStringLiteral("right"));
    type(QStringLiteral("loginCaptcha"), captchaAnswer(QStringLiteral("captcha1")));
    submitWith();
    EXPECT_TRUE(page->isVerifying()) << page->errorText().toStdString();
    // A passed captcha hides the row again.
    EXPECT_FALSE(page->isCaptchaShown());
}

TEST_F(LoginPageTest, ANewDeviceGoesThroughTheSmsCheckBeforeTheLoginSucceeds) {
    const qint64 uid = backend().addUser(QStringLiteral("sms1"), QStringLiteral("right"),
                                         QStringLiteral("13512345678"));
    openPage();
    fillForm(QStringLiteral("sms1"), QStringLiteral("right"));
    // Ticking remember is what makes the final success store the account and password below.
    click(QStringLiteral("loginRemember"));
    submitWith();
    ASSERT_TRUE(page->isVerifying());
    EXPECT_FALSE(succeededWith);
    // The mobile is masked: the middle four digits of 13512345678 show as asterisks.
    EXPECT_EQ(widget<QLineEdit>(QStringLiteral("verifyMobile"))->text(),
              QStringLiteral("135****5678"));

    // "返回" brings the form back with the code and the message cleared.
    type(QStringLiteral("verifyCode"), QStringLiteral("000000"));
    // A wrong code keeps the verification view open and shows the error in it.
    submitWith(QStringLiteral("verifyConfirm"));
    EXPECT_EQ(widget<QLabel>(QStringLiteral("verifyError"))->text(),
              QStringLiteral("短信验证码错误"));
    click(QStringLiteral("verifyBack"));
    EXPECT_FALSE(page->isVerifying());
    EXPECT_TRUE(page->errorText().isEmpty());
    EXPECT_TRUE(widget<QLineEdit>(QStringLiteral("verifyCode"))->text().isEmpty());

    // The form kept the account and password, and the device is still unknown, so the check comes
    // again.
    submitWith();
    ASSERT_TRUE(page->isVerifying());
    passSmsCheck(uid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeededWith.has_value(); }));
    EXPECT_EQ(*succeededWith, QString::number(uid));
    // A successful login leaves an access token in the session store.
    EXPECT_FALSE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_EQ(secrets.values.value(QStringLiteral("remembered_login_account")),
              QStringLiteral("sms1"));
    EXPECT_EQ(secrets.values.value(QStringLiteral("remembered_login_password")),
              QStringLiteral("right"));
}

TEST_F(LoginPageTest, TheSmsCountdownBlocksNewRequestsUntilItEnds) {
    const qint64 uid = backend().addUser(QStringLiteral("sms2"), QStringLiteral("right"),
                                         QStringLiteral("13500000005"));
    openPage();
    fillForm(QStringLiteral("sms2"), QStringLiteral("right"));
    submitWith();
    ASSERT_TRUE(page->isVerifying());
    auto* send = widget<QPushButton>(QStringLiteral("verifySendCode"));
    click(QStringLiteral("verifySendCode"));
    // The countdown starts at 60S; 59S within three seconds shows it ticks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->text() == QStringLiteral("60S"); }));
    const QString firstCode = lastConsoleValue(QStringLiteral("(uid %1):").arg(uid));
    EXPECT_FALSE(send->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->text() == QStringLiteral("59S"); }, 3000));

    // A press during the countdown sends nothing: the code on the console stays the first one.
    click(QStringLiteral("verifySendCode"));
    // Gives any request the press might have sent time to reach the console.
    QTest::qWait(200);
    EXPECT_EQ(lastConsoleValue(QStringLiteral("(uid %1):").arg(uid)), firstCode);
}

TEST_F(LoginPageTest, AFailingSecretStoreIsReportedAndTheLoginGoesOn) {
    const qint64 uid = backend().addUser(QStringLiteral("store1"), QStringLiteral("right"),
                                         QStringLiteral("13500000006"));
    // Storing the remembered login after success then fails, which the page must report.
    secrets.failWrites = true;
    openPage();
    fillForm(QStringLiteral("store1"), QStringLiteral("right"));
    click(QStringLiteral("loginRemember"));
    submitWith();
    passSmsCheck(uid);
    auto* button = inDialog<QPushButton>(QStringLiteral("messageDialog"),
                                         QStringLiteral("messageDialogButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("知道了"));
    // The success callback waits until the message is dismissed.
    EXPECT_FALSE(succeededWith);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeededWith.has_value(); }));
    EXPECT_EQ(*succeededWith, QString::number(uid));
}

// The application runs with Qt's Chinese translation, which also translates the network's error
// texts; a refused connection must still read as one.
TEST_F(LoginPageTest, AnUnreachableBackendReadsAsAConnectionFailure) {
    openPage();
    fillForm(QStringLiteral("nobody"), QStringLiteral("pw"));
    // The address changes after the page is open, so only the login request goes to a port where
    // nothing listens.
    qputenv("KELVARN_API_BASE",
            "http://127.0.0.1:" + QByteArray::number(fakes::closedLoopbackPort()));
    submitWith();
    EXPECT_EQ(errorShown(), QStringLiteral("网络连接失败，请稍后重试"));
}

TEST_F(LoginPageTest, ClosingTheWindowDuringTheLoginRequestIsHarmless) {
    backend().addUser(QStringLiteral("close1"), QStringLiteral("right"),
                      QStringLiteral("13500000007"));
    openPage();
    fillForm(QStringLiteral("close1"), QStringLiteral("right"));
    click(QStringLiteral("loginButton"));
    ASSERT_TRUE(page->isBusy());
    window.reset();
    // Deleting the window deletes the page with it, which the QPointer reports as null.
    EXPECT_TRUE(page.isNull());
    QTest::qWait(300); // the reply arrives for a page that is gone
    EXPECT_FALSE(succeededWith);
}

TEST_F(LoginPageTest, ALoginBelowTheMinimumVersionShowsTheForcedUpdate) {
    backend().addUser(QStringLiteral("update1"), QStringLiteral("right"),
                      QStringLiteral("13500000008"));
    // Publishes a forced release that the login reply leads the page to show.
    backend().publishRelease(404, QStringLiteral("4.0.4"), 404);
    openPage();
    fillForm(QStringLiteral("update1"), QStringLiteral("right"));
    submitWith();
    auto* title =
        inDialog<QLabel>(QStringLiteral("forcedUpdateDialog"), QStringLiteral("forcedUpdateTitle"));
    // Published again before the ASSERT, so it happens even when the assertion ends the test.
    backend().publishRelease(403, QStringLiteral("4.0.3"), 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("发现新版本 4.0.4 (必须更新)"));
    // The forced update leaves no error text, ends the busy state and completes no login.
    EXPECT_TRUE(page->errorText().isEmpty());
    EXPECT_FALSE(page->isBusy());
    EXPECT_FALSE(succeededWith);
}

TEST_F(LoginPageTest, AcceptingTheAgreementTicksTheBox) {
    openPage();
    // The agreement link opens a dialog whose accept button ticks the agreement box.
    click(QStringLiteral("loginAgreementLink"));
    auto* accept =
        inDialog<QPushButton>(QStringLiteral("agreementDialog"), QStringLiteral("agreementAccept"));
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return widget<QCheckBox>(QStringLiteral("loginAgree"))->isChecked(); }));
}

} // namespace
