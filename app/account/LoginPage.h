#pragma once

#include "service/ApiEnvelope.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kelvarn {

class DeviceVerificationView;
class LoginButtonView;
class LoginErrorView;
class WorkspaceDatabase;

// The sign-in screen: the promotion carousel on the left; on the right the login form (user ID,
// password, the picture captcha once the backend asks for it, "记住账号密码", the agreement tick)
// or, when the backend wants an SMS check of this device, the device verification view.
// objectNames: "loginPage", "loginAccount", "loginPassword", "loginCaptcha",
// "loginCaptchaImage", "loginRemember", "loginAgree", "loginAgreementLink", "loginError",
// "loginButton".
class LoginPage : public QWidget {
    Q_OBJECT
public:
    using LoginSucceeded = std::function<void(const QString& userId)>;

    LoginPage(WorkspaceDatabase& startupDatabase, LoginSucceeded onLoginSuccess,
              QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isVerifying() const { return m_verifying; }
    bool isCaptchaShown() const { return m_captchaShown; }
    const QString& errorText() const { return m_errorText; }
    // The login went through and the user ID has been handed on.
    bool hasSucceeded() const { return m_succeeded; }

private:
    QWidget* buildForm();
    void onAccountEdited(const QString& text);
    void onPasswordEdited();
    void onRememberToggled(bool remember);
    QCoro::Task<void> loadRemembered();
    QCoro::Task<void> loadCaptcha();
    void submit();
    QCoro::Task<void> runLogin();
    QCoro::Task<void> handleReply(ApiEnvelope reply, QString account, QString password);
    QCoro::Task<void> finishLogin(QString account, QString password, QString openId);
    QCoro::Task<void> offerForcedUpdate();
    QCoro::Task<void> openAgreement();
    std::optional<QString> validationError() const;
    QString passwordToSend(const QString& account) const;
    void forgetRemembered();
    void setBusy(bool busy);
    void setErrorText(const QString& text);
    void setVerifying(bool verifying);
    void showCaptcha(bool shown);
    void showCaptchaPicture(const std::optional<QString>& base64);
    void updateButton();

    WorkspaceDatabase& m_startupDatabase;
    LoginSucceeded m_onLoginSuccess;

    QStackedWidget* m_panel = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QWidget* m_captchaRow = nullptr;
    QLineEdit* m_captcha = nullptr;
    QPushButton* m_captchaImage = nullptr;
    QCheckBox* m_remember = nullptr;
    QCheckBox* m_agree = nullptr;
    LoginErrorView* m_error = nullptr;
    LoginButtonView* m_button = nullptr;
    DeviceVerificationView* m_verification = nullptr;

    bool m_busy = false;
    bool m_verifying = false;
    bool m_captchaShown = false;
    QString m_errorText;
    QString m_mobile;
    std::optional<QString> m_rememberedPassword;
    std::optional<QString> m_rememberedAccount;
    bool m_usingRemembered = false;
    bool m_loadingRemembered = false;
    bool m_succeeded = false;
};

} // namespace kelvarn
