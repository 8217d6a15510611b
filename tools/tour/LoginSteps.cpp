// The login page's pictures: a wrong password, the captcha after three failures, the SMS check of
// a new device, the agreement dialog, and the forced update after logging out.
#include "LoginSteps.h"

#include "Tour.h"

#include "DevBackend.h"
#include "account/LoginPage.h"
#include "account/RememberedCredentials.h"
#include "fakes/MemorySecretStore.h"
#include "shell/AppRoot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace kelvarn::tour {

namespace {

// The tour never touches the machine's credential store: remembered logins stay in memory.
fakes::MemorySecretStore tourSecrets;
const bool tourSecretsInstalled = (setSecretStoreOverride(&tourSecrets), true);

LoginPage& loginPage(const Tour& tour) {
    tour.require(QStringLiteral("loginPage"));
    LoginPage* page = tour.root()->loginPage();
    if (!page)
        throw TourFailure(QStringLiteral("no login page"));
    return *page;
}

// Clicks the login button and waits for the request to end.
void submit(Tour& tour, const QString& button = QStringLiteral("loginButton")) {
    LoginPage& page = loginPage(tour);
    QPointer<LoginPage> watched(&page);
    tour.click(button);
    tour.waitUntil([&] { return !watched || !watched->isBusy(); }, QStringLiteral("the login"));
}

void agree(Tour& tour) {
    if (!tour.require<QCheckBox>(QStringLiteral("loginAgree"))->isChecked())
        tour.click(QStringLiteral("loginAgree"));
}

QString captchaAnswer(const Tour& tour) {
    return tour.consoleValue(QStringLiteral("图形验证码 (") + tour.account + QStringLiteral("):"));
}

// Waits for the captcha picture the page asked for and types its answer.
void answerCaptcha(Tour& tour, const QString& previousAnswer) {
    tour.waitUntil([&] { return captchaAnswer(tour) != previousAnswer; },
                   QStringLiteral("a new captcha"));
    tour.settle(200);
    tour.type(QStringLiteral("loginCaptcha"), captchaAnswer(tour));
}

const StepRegistration steps{
    {QStringLiteral("02-login-error.png"),
     [](Tour& tour) {
         tour.type(QStringLiteral("loginAccount"), tour.account);
         tour.type(QStringLiteral("loginPassword"), QStringLiteral("wrong-password"));
         agree(tour);
         submit(tour);
         tour.waitUntil([&] { return !loginPage(tour).errorText().isEmpty(); },
                        QStringLiteral("the error line"));
     }},
    {QStringLiteral("03-login-captcha.png"),
     [](Tour& tour) {
         const QString before = captchaAnswer(tour);
         // The stand-in asks for a picture captcha after the third wrong password.
         for (int attempt = 2; attempt <= 3; ++attempt)
             submit(tour);
         tour.waitUntil([&] { return loginPage(tour).isCaptchaShown(); },
                        QStringLiteral("the captcha row"));
         tour.waitUntil([&] { return captchaAnswer(tour) != before; },
                        QStringLiteral("the captcha picture"));
         tour.settle(300);
     }},
    {QStringLiteral("04-device-verification.png"),
     [](Tour& tour) {
         tour.type(QStringLiteral("loginPassword"), tour.password);
         tour.type(QStringLiteral("loginCaptcha"), captchaAnswer(tour));
         submit(tour);
         tour.require(QStringLiteral("verifyMobile"));
         tour.click(QStringLiteral("verifySendCode"));
         tour.waitUntil(
             [&] {
                 return tour.require<QPushButton>(QStringLiteral("verifySendCode"))
                     ->text()
                     .endsWith(QLatin1Char('S'));
             },
             QStringLiteral("the SMS countdown"));
         tour.settle(1100);
     }},
    {QStringLiteral("05-agreement.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("verifyBack"));
         tour.require(QStringLiteral("loginAccount"));
         tour.click(QStringLiteral("loginAgreementLink"));
         tour.require(QStringLiteral("agreementDialog"));
         tour.settle(300);
     }},
    {QStringLiteral("12-forced-update.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("logoutButton"));
         tour.waitUntil([&] { return tour.find(QStringLiteral("loginAccount")) != nullptr; },
                        QStringLiteral("the login page after logout"));
         // Every client older than 4.0.4 must update before it may log in again.
         tour.backend->publishRelease(404, QStringLiteral("4.0.4"), 404);
         tour.type(QStringLiteral("loginAccount"), tour.account);
         tour.type(QStringLiteral("loginPassword"), tour.password);
         agree(tour);
         submit(tour);
         tour.require(QStringLiteral("forcedUpdateDialog"));
         tour.settle(300);
     }},
};

} // namespace

void finishLogin(Tour& tour) {
    tour.click(QStringLiteral("agreementAccept"));
    tour.waitUntil([&] { return tour.find(QStringLiteral("agreementDialog")) == nullptr; },
                   QStringLiteral("the agreement dialog to close"));
    QPointer<LoginPage> page(&loginPage(tour));
    // The stand-in keeps asking for a captcha until this account logs in once.
    for (int round = 0; round < 3 && !page->isVerifying(); ++round) {
        const QString before = captchaAnswer(tour);
        submit(tour);
        if (page->isCaptchaShown() && !page->isVerifying())
            answerCaptcha(tour, before);
    }
    if (!page->isVerifying())
        throw TourFailure(QStringLiteral("no device verification: ") + page->errorText());
    const QString code = tour.consoleValue(QStringLiteral("(uid %1):").arg(tour.uid));
    tour.type(QStringLiteral("verifyCode"), code);
    tour.click(QStringLiteral("verifyConfirm"));
    tour.waitUntil([&] { return !page || page->hasSucceeded() || !page->errorText().isEmpty(); },
                   QStringLiteral("the login"));
    if (page && !page->hasSucceeded())
        throw TourFailure(QStringLiteral("the login failed: ") + page->errorText());
}

} // namespace kelvarn::tour
