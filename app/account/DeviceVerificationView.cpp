/*
 * Runs the SMS step of new-device verification. It shows the number it is given and requests a
 * code from the backend, guarded against overlapping requests and locked by a countdown. The typed
 * code goes back to the owner through smsCode. The owner drives busy state and error text, while
 * the view only emits backRequested, confirmRequested and failed.
 */
#include "account/DeviceVerificationView.h"

#include "account/LoginButtonView.h"
#include "account/LoginErrorView.h"
#include "account/LoginLogoView.h"
#include "service/BackendEndpoints.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

DeviceVerificationView::DeviceVerificationView(QWidget* parent)
    : QWidget(parent)
    , m_mobile(new QLineEdit(this))
    , m_sendCode(new QPushButton(QStringLiteral("获取验证码"), this))
    , m_code(new QLineEdit(this))
    , m_error(new LoginErrorView(QStringLiteral("verifyError"), this))
    , m_confirm(
          new LoginButtonView(QStringLiteral("确 定"), QStringLiteral("verifyConfirm"), this)) {
    setObjectName(QStringLiteral("deviceVerificationView"));

    auto* back = new QPushButton(QStringLiteral("‹ 返回"), this);
    back->setObjectName(QStringLiteral("verifyBack"));
    back->setProperty("link", true);
    back->setCursor(Qt::PointingHandCursor);
    back->setAutoDefault(false);

    auto* title = new QLabel(QStringLiteral("安全验证"), this);
    title->setObjectName(QStringLiteral("verifyTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    auto* explanation = new QLabel(
        QStringLiteral("您的账号在非常用设备登录，为了您的账号安全，我们需要验证您的身份"), this);
    explanation->setProperty("role", QStringLiteral("hint"));
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);

    m_mobile->setObjectName(QStringLiteral("verifyMobile"));
    m_mobile->setPlaceholderText(QStringLiteral("手机号码"));
    // The number arrives through setMobile, so the field is read-only and skipped by keyboard
    // focus.
    m_mobile->setReadOnly(true);
    m_mobile->setFocusPolicy(Qt::NoFocus);
    m_sendCode->setObjectName(QStringLiteral("verifySendCode"));
    m_sendCode->setFixedWidth(104);
    m_sendCode->setAutoDefault(false);
    m_code->setObjectName(QStringLiteral("verifyCode"));
    m_code->setPlaceholderText(QStringLiteral("短信验证码"));
    m_code->setMaxLength(12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 18, 40, 24);
    layout->setSpacing(12);
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(new LoginLogoView(40, this), 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(explanation);
    layout->addSpacing(4);
    auto* mobileRow = new QHBoxLayout;
    mobileRow->setSpacing(10);
    mobileRow->addWidget(m_mobile, 1);
    mobileRow->addWidget(m_sendCode);
    layout->addLayout(mobileRow);
    layout->addWidget(m_code);
    layout->addWidget(m_error);
    layout->addSpacing(4);
    layout->addWidget(m_confirm);
    layout->addStretch(2);

    m_countdownTimer.setInterval(1000);
    connect(&m_countdownTimer, &QTimer::timeout, this, &DeviceVerificationView::tick);
    connect(back, &QPushButton::clicked, this, &DeviceVerificationView::backRequested);
    // The lambda drops the returned task, and the guards inside requestSmsCode stop repeated
    // clicks from overlapping.
    connect(m_sendCode, &QPushButton::clicked, this, [this] { requestSmsCode(); });
    connect(m_confirm, &QPushButton::clicked, this, &DeviceVerificationView::confirmRequested);
    // Enter confirms only while the confirm button is enabled, that is after setBusy(false), so a
    // running login is not sent twice.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (m_confirm->isEnabled())
            Q_EMIT confirmRequested();
    });
}

void DeviceVerificationView::setMobile(const QString& mobile) {
    m_mobile->setText(mobile);
}

QString DeviceVerificationView::smsCode() const {
    return m_code->text().trimmed();
}

void DeviceVerificationView::clearSmsCode() {
    m_code->clear();
}

void DeviceVerificationView::setErrorText(const QString& text) {
    m_error->setMessage(text);
}

// Only the confirm button follows the busy state; the send-code button follows the countdown
// alone.
void DeviceVerificationView::setBusy(bool busy) {
    m_confirm->setBusy(busy);
    m_confirm->setEnabled(!busy);
}

QCoro::Task<void> DeviceVerificationView::requestSmsCode() {
    // One request at a time, and none while the last code is still counting down.
    if (m_countdown > 0 || m_requesting)
        co_return;
    m_requesting = true;
    // The view may be destroyed while the request is awaited; self is then null and no member is
    // touched.
    QPointer<DeviceVerificationView> self(this);
    const ApiEnvelope reply = co_await backend::sendSmsCode();
    if (!self)
        co_return;
    m_requesting = false;
    // On failure m_requesting is already cleared, so the user can ask again at once, and the
    // message reaches the owner through failed.
    if (!isServiceOk(reply)) {
        Q_EMIT failed(reply.msg());
        co_return;
    }
    // Example: success sets 60 and the button reads "60S" at once.
    m_countdown = kCountdownSeconds;
    m_countdownTimer.start();
    refreshSendButton();
    m_code->setFocus();
}

void DeviceVerificationView::tick() {
    // The timer fires once more after the count reaches 0. Sixty ticks take it from 60 to 0 and
    // re-enable the button; the 61st tick finds 0 and stops the timer.
    if (m_countdown < 1) {
        m_countdownTimer.stop();
        return;
    }
    --m_countdown;
    refreshSendButton();
}

void DeviceVerificationView::refreshSendButton() {
    const bool counting = m_countdown > 0;
    m_sendCode->setEnabled(!counting);
    // A running count shows the seconds left followed by "S", for example "42S"; at 0 the original
    // label returns.
    m_sendCode->setText(counting ? QString::number(m_countdown) + QLatin1Char('S')
                                 : QStringLiteral("获取验证码"));
}

} // namespace kelvarn
