#pragma once

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kelvarn {

class LoginButtonView;
class LoginErrorView;

// What the login page shows in place of its form when the backend wants an SMS check of a new
// device: the masked phone number, "获取验证码" with its 60-second countdown, the SMS code field
// and "确 定", which runs the page's login again with the code.
// objectNames: "verifyBack", "verifyMobile", "verifySendCode", "verifyCode", "verifyError",
// "verifyConfirm".
class DeviceVerificationView : public QWidget {
    Q_OBJECT
public:
    explicit DeviceVerificationView(QWidget* parent = nullptr);

    void setMobile(const QString& mobile);
    QString smsCode() const;
    void clearSmsCode();
    void setErrorText(const QString& text);
    void setBusy(bool busy);
    int countdown() const { return m_countdown; }

    static constexpr int kCountdownSeconds = 60;

Q_SIGNALS:
    void backRequested();
    void confirmRequested();
    // The SMS request failed with this message.
    void failed(const QString& message);

private:
    QCoro::Task<void> requestSmsCode();
    void tick();
    void refreshSendButton();

    QLineEdit* m_mobile;
    QPushButton* m_sendCode;
    QLineEdit* m_code;
    LoginErrorView* m_error;
    LoginButtonView* m_confirm;
    QTimer m_countdownTimer;
    int m_countdown = 0;
    bool m_requesting = false;
};

} // namespace kelvarn
