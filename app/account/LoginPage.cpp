/*
 * Runs the login screen: a promotion carousel beside a stacked panel holding the account form and
 * then the device verification view. submit checks the form, and runLogin builds a LoginAttempt
 * from the fields, any remembered password, the captcha and the SMS code. handleReply routes the
 * answer to an error, a captcha, the verification step, a forced update or finishLogin.
 * finishLogin saves the remembered login and calls the success callback with the openId. m_busy,
 * m_captchaShown and m_verifying decide what each attempt sends.
 */
#include "account/LoginPage.h"

#include "account/AgreementDialog.h"
#include "account/DeviceVerificationView.h"
#include "account/LoginButtonView.h"
#include "account/LoginErrorView.h"
#include "account/LoginLogoView.h"
#include "account/LoginOperation.h"
#include "account/RememberedCredentials.h"
#include "account/SessionStore.h"
#include "service/BackendEndpoints.h"
#include "settings/ForcedUpdateDialog.h"
#include "settings/PromotionCarouselView.h"
#include "settings/UpdateCheck.h"
#include "ui/Base64Picture.h"
#include "ui/DialogAwait.h"
#include "ui/MessageDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// These are the data.tip values handleReply acts on: forced update, captcha request and new-device
// SMS check.
constexpr int kTipUpdate = 101;
constexpr int kTipCaptcha = 104;
constexpr int kTipDeviceCheck = 301;

const char kRememberHint[] =
    "使用该功能，下次登录可免输入账号密码。\n为了您的信息安全，请勿在公用电脑或网吧上使用该功能。";

// Uses the picture at the resource path when it loads, otherwise the style's standard icon, so a
// missing asset still shows something.
QIcon packagedIcon(const QString& path, QStyle::StandardPixmap fallback, const QWidget& widget) {
    const QPixmap picture(path);
    return picture.isNull() ? widget.style()->standardIcon(fallback) : QIcon(picture);
}

// Example: any text containing "Connection refused" becomes the network message, while "timeout"
// becomes "请求异常: timeout".
QString connectionAwareError(const QString& text) {
    if (text.contains(QStringLiteral("SocketException")) ||
        text.contains(QStringLiteral("Connection refused")))
        return QStringLiteral("网络连接失败: 请检查网络连接是否正常 (Connection refused)");
    return QStringLiteral("请求异常: ") + text;
}

} // namespace

LoginPage::LoginPage(WorkspaceDatabase& startupDatabase, LoginSucceeded onLoginSuccess,
                     QWidget* parent)
    : QWidget(parent)
    , m_startupDatabase(startupDatabase)
    , m_onLoginSuccess(std::move(onLoginSuccess)) {
    setObjectName(QStringLiteral("loginPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* carousel = new PromotionCarouselView(this);
    carousel->setFixedWidth(320);
    layout->addWidget(carousel);

    m_panel = new QStackedWidget(this);
    m_panel->setObjectName(QStringLiteral("loginPanel"));
    m_panel->addWidget(buildForm());
    // The form is added first and the verification view second; setVerifying relies on these being
    // indexes 0 and 1.
    m_verification = new DeviceVerificationView(m_panel);
    m_panel->addWidget(m_verification);
    layout->addWidget(m_panel, 1);

    // Going back drops the typed SMS code and the shared error, so the form starts clean.
    connect(m_verification, &DeviceVerificationView::backRequested, this, [this] {
        setVerifying(false);
        m_verification->clearSmsCode();
        setErrorText({});
    });
    connect(m_verification, &DeviceVerificationView::confirmRequested, this, &LoginPage::submit);
    // A failed SMS request shows its message through the page, so both panels hold the same text.
    connect(m_verification, &DeviceVerificationView::failed, this, &LoginPage::setErrorText);

    // Both coroutines start here and are not awaited; the public key and the remembered login
    // arrive while the page is already usable.
    updateButton();
    fetchServerPublicKey();
    loadRemembered();
}

QWidget* LoginPage::buildForm() {
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("loginForm"));

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addStretch(1);
    header->addWidget(new LoginLogoView(28, form));
    auto* title = new QLabel(QStringLiteral("VelmoraQuarvo软件"), form);
    title->setObjectName(QStringLiteral("loginTitle"));
    title->setProperty("role", QStringLiteral("title"));
    header->addWidget(title);
    header->addStretch(1);

    m_account = new QLineEdit(form);
    m_account->setObjectName(QStringLiteral("loginAccount"));
    m_account->setPlaceholderText(QStringLiteral("请输入用户ID"));
    m_password = new QLineEdit(form);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->setPlaceholderText(QStringLiteral("请输入密码"));
    m_password->setEchoMode(QLineEdit::Password);

    m_captchaRow = new QWidget(form);
    auto* captchaLayout = new QHBoxLayout(m_captchaRow);
    captchaLayout->setContentsMargins(0, 0, 0, 0);
    captchaLayout->setSpacing(10);
    m_captcha = new QLineEdit(m_captchaRow);
    m_captcha->setObjectName(QStringLiteral("loginCaptcha"));
    m_captcha->setPlaceholderText(QStringLiteral("图形码"));
    m_captcha->setFixedWidth(130);
    m_captchaImage = new QPushButton(m_captchaRow);
    m_captchaImage->setObjectName(QStringLiteral("loginCaptchaImage"));
    m_captchaImage->setFixedSize(100, 38);
    m_captchaImage->setIconSize(QSize(100, 38));
    m_captchaImage->setCursor(Qt::PointingHandCursor);
    m_captchaImage->setToolTip(QStringLiteral("看不清？换一张"));
    m_captchaImage->setAutoDefault(false);
    captchaLayout->addWidget(m_captcha);
    captchaLayout->addWidget(m_captchaImage);
    captchaLayout->addStretch(1);
    // nullopt gives a null picture, so the captcha button starts with the refresh icon. The row
    // stays hidden until a reply asks for a captcha.
    showCaptchaPicture(std::nullopt);
    m_captchaRow->setVisible(false);

    m_remember = new QCheckBox(QStringLiteral("记住账号密码"), form);
    m_remember->setObjectName(QStringLiteral("loginRemember"));
    auto* rememberInfo = new QLabel(form);
    rememberInfo->setObjectName(QStringLiteral("loginRememberInfo"));
    rememberInfo->setPixmap(packagedIcon(QStringLiteral(":/assets/img/info.png"),
                                         QStyle::SP_MessageBoxInformation, *this)
                                .pixmap(14, 14));
    rememberInfo->setToolTip(QString::fromUtf8(kRememberHint));
    auto* rememberRow = new QHBoxLayout;
    rememberRow->setSpacing(4);
    rememberRow->addWidget(m_remember);
    rememberRow->addWidget(rememberInfo);
    rememberRow->addStretch(1);

    m_agree = new QCheckBox(QStringLiteral("我已阅读并同意"), form);
    m_agree->setObjectName(QStringLiteral("loginAgree"));
    auto* agreementLink = new QPushButton(QStringLiteral("《用户服务协议》"), form);
    agreementLink->setObjectName(QStringLiteral("loginAgreementLink"));
    agreementLink->setProperty("link", true);
    agreementLink->setCursor(Qt::PointingHandCursor);
    agreementLink->setAutoDefault(false);
    auto* agreeRow = new QHBoxLayout;
    agreeRow->setSpacing(0);
    agreeRow->addWidget(m_agree);
    agreeRow->addWidget(agreementLink);
    agreeRow->addStretch(1);

    m_error = new LoginErrorView(QStringLiteral("loginError"), form);
    m_button = new LoginButtonView(QStringLiteral("登 录"), QStringLiteral("loginButton"), form);

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(48, 24, 48, 24);
    layout->setSpacing(14);
    layout->addStretch(1);
    layout->addLayout(header);
    layout->addSpacing(10);
    layout->addWidget(m_account);
    layout->addWidget(m_password);
    layout->addWidget(m_captchaRow);
    // Negative spacing pulls the checkbox rows closer than the layout's 14-pixel spacing.
    layout->addSpacing(-4);
    layout->addLayout(rememberRow);
    layout->addSpacing(-8);
    layout->addLayout(agreeRow);
    layout->addWidget(m_error);
    layout->addWidget(m_button);
    layout->addStretch(1);

    connect(m_account, &QLineEdit::textChanged, this, &LoginPage::onAccountEdited);
    connect(m_password, &QLineEdit::textChanged, this, &LoginPage::onPasswordEdited);
    connect(m_remember, &QCheckBox::toggled, this, &LoginPage::onRememberToggled);
    connect(m_agree, &QCheckBox::toggled, this, &LoginPage::updateButton);
    connect(agreementLink, &QPushButton::clicked, this, [this] { openAgreement(); });
    connect(m_captchaImage, &QPushButton::clicked, this, [this] { loadCaptcha(); });
    connect(m_button, &QPushButton::clicked, this, &LoginPage::submit);
    // Enter in any of the three fields submits. submit still validates, so this works even while
    // the login button is disabled.
    for (QLineEdit* field : {m_account, m_password, m_captcha}) {
        connect(field, &QLineEdit::returnPressed, this, &LoginPage::submit);
    }
    return form;
}

void LoginPage::onAccountEdited(const QString& text) {
    // The remembered login is kept while the trimmed account still matches it, so "u100 " keeps
    // the remembered "u100". Any other account forgets it and clears the placeholder password.
    if (!m_rememberedPassword || !m_rememberedAccount || text.trimmed() == *m_rememberedAccount)
        return;
    forgetRemembered();
}

void LoginPage::onPasswordEdited() {
    // Ignores the setText done by loadRemembered and any edit that leaves the placeholder intact.
    // Any other change means a real password was typed, so the remembered one is no longer sent.
    if (m_loadingRemembered || !m_usingRemembered ||
        m_password->text() == rememberedPasswordPlaceholder())
        return;
    m_rememberedPassword.reset();
    m_usingRemembered = false;
}

void LoginPage::onRememberToggled(bool remember) {
    // Unticking by the user forgets the loaded login and saves with remember off and empty values.
    // Ticking does nothing until a login succeeds.
    if (remember || m_loadingRemembered)
        return;
    forgetRemembered();
    RememberedCredentials(platformSecretStore()).save(false, {}, {});
}

void LoginPage::forgetRemembered() {
    m_rememberedPassword.reset();
    m_rememberedAccount.reset();
    m_usingRemembered = false;
    if (m_password->text() == rememberedPasswordPlaceholder())
        m_password->clear();
}

QCoro::Task<void> LoginPage::loadRemembered() {
    QPointer<LoginPage> self(this);
    RememberedCredentials credentials(platformSecretStore());
    const std::optional<RememberedLogin> remembered = co_await credentials.load();
    if (!self || !remembered)
        co_return;
    // The flag is set around these updates so the textChanged and toggled handlers they fire do
    // not treat them as user edits.
    m_loadingRemembered = true;
    m_account->setText(remembered->account);
    m_password->setText(remembered->placeholder);
    m_rememberedPassword = remembered->password;
    m_rememberedAccount = remembered->account;
    m_usingRemembered = true;
    m_remember->setChecked(true);
    m_loadingRemembered = false;
}

QCoro::Task<void> LoginPage::loadCaptcha() {
    QPointer<LoginPage> self(this);
    // The picture is requested for the trimmed account as typed now. With no picture, the current
    // one and the typed answer are both kept.
    const std::optional<QString> picture =
        co_await backend::loginCaptcha(m_account->text().trimmed());
    if (!self || !picture)
        co_return;
    showCaptchaPicture(picture);
    m_captcha->clear();
}

void LoginPage::showCaptchaPicture(const std::optional<QString>& base64) {
    const QPixmap picture = pictureFromBase64(base64);
    if (picture.isNull()) {
        m_captchaImage->setIconSize(QSize(20, 20));
        m_captchaImage->setIcon(packagedIcon(QStringLiteral(":/assets/img/refresh.png"),
                                             QStyle::SP_BrowserReload, *this));
        return;
    }
    // A decoded picture is stretched to 98×36, ignoring its aspect ratio, inside the 100×38
    // button.
    m_captchaImage->setIconSize(QSize(98, 36));
    m_captchaImage->setIcon(
        QIcon(picture.scaled(98, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

std::optional<QString> LoginPage::validationError() const {
    // Checks run in this order and only the first problem is reported. The captcha is required
    // only while its row is shown.
    if (m_account->text().isEmpty())
        return QStringLiteral("请输入用户名！");
    if (m_password->text().isEmpty())
        return QStringLiteral("请输入密码！");
    if (!m_agree->isChecked())
        return QStringLiteral("请勾选协议！");
    if (m_captchaShown && m_captcha->text().isEmpty())
        return QStringLiteral("请输入验证码！");
    return std::nullopt;
}

QString LoginPage::passwordToSend(const QString& account) const {
    const QString typed = m_password->text().trimmed();
    // The remembered password is sent only when three things hold: the field still holds the
    // placeholder, the remembered login is in use, and the account matches it. Otherwise the
    // trimmed typed text goes out.
    if (typed == rememberedPasswordPlaceholder() && m_usingRemembered && m_rememberedPassword &&
        account == m_rememberedAccount)
        return *m_rememberedPassword;
    return typed;
}

void LoginPage::submit() {
    // m_busy blocks a second attempt from the button, from Enter or from the verification view's
    // confirm while one is running.
    if (m_busy)
        return;
    if (const std::optional<QString> problem = validationError()) {
        setErrorText(*problem);
        return;
    }
    // The task is not awaited; runLogin clears the busy state itself when it ends.
    runLogin();
}

QCoro::Task<void> LoginPage::runLogin() {
    // self guards every step after an await, since the page can be deleted while a request runs.
    QPointer<LoginPage> self(this);
    setBusy(true);
    setErrorText({});
    const QString account = m_account->text().trimmed();
    const QString password = passwordToSend(account);
    // imageCode and smsCode stay nullopt unless the captcha row or the verification view is
    // active, so only the codes the current step asks for are sent.
    LoginAttempt attempt{account, password, m_agree->isChecked(), std::nullopt, std::nullopt};
    if (m_captchaShown)
        attempt.imageCode = m_captcha->text().trimmed();
    if (m_verifying)
        attempt.smsCode = m_verification->smsCode();
    try {
        const ApiEnvelope reply = co_await submitLogin(std::move(attempt));
        if (!self)
            co_return;
        // password is the one actually sent, so finishLogin stores the real remembered password
        // and never the placeholder.
        co_await handleReply(reply, account, password);
    } catch (const std::exception& error) {
        // Exceptions from the request or its handling become error text, and setBusy(false) below
        // runs either way.
        if (self)
            setErrorText(connectionAwareError(QString::fromUtf8(error.what())));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<void> LoginPage::handleReply(ApiEnvelope reply, QString account, QString password) {
    // A reply that isServiceOk rejects shows its message. While the captcha is shown, a new
    // picture is fetched for the next attempt.
    if (!isServiceOk(reply)) {
        setErrorText(reply.msg());
        if (m_captchaShown)
            loadCaptcha();
        co_return;
    }
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const int tip = data.value(QStringLiteral("tip")).toInt();
    // A code equal to ApiEnvelope::serviceOkCode means the login went through. The token is stored
    // at once, even when a device check still follows.
    if (reply.value(QStringLiteral("code")).toInteger() == ApiEnvelope::serviceOkCode) {
        SessionStore::instance().setAccessToken(data.value(QStringLiteral("token")).toString());
        m_mobile = data.value(QStringLiteral("mobile")).toString();
        // A new device switches to the verification view with the returned number and hides the
        // captcha. The next submit then carries the SMS code.
        if (tip == kTipDeviceCheck) {
            m_verification->setMobile(m_mobile);
            showCaptcha(false);
            setVerifying(true);
            co_return;
        }
        // toVariant().toString() also turns a numeric openId into text, so 12345 becomes "12345".
        co_await finishLogin(account, password,
                             data.value(QStringLiteral("openId")).toVariant().toString());
        co_return;
    }
    // Any other code is a refusal whose tip selects the reaction. An unknown tip shows the
    // message, or "登录失败" when the message is empty.
    switch (tip) {
    case kTipUpdate:
        co_await offerForcedUpdate();
        break;
    case kTipCaptcha:
        showCaptcha(true);
        loadCaptcha();
        break;
    default: {
        const QString msg = reply.value(QStringLiteral("msg")).toString();
        setErrorText(msg.isEmpty() ? QStringLiteral("登录失败") : msg);
        if (m_captchaShown)
            loadCaptcha();
    }
    }
}

QCoro::Task<void> LoginPage::finishLogin(QString account, QString password, QString openId) {
    QPointer<LoginPage> self(this);
    const bool remember = m_remember->isChecked();
    // The save runs even with remember off, passing remember false through.
    const bool saved =
        co_await RememberedCredentials(platformSecretStore()).save(remember, account, password);
    if (!self)
        co_return;
    // A failed save only informs the user; the login still completes afterwards.
    if (remember && !saved) {
        co_await MessageDialog::inform(
            this, QStringLiteral("无法记住密码"),
            QStringLiteral("当前系统安全存储不可用，账号密码未被保存。请检查 macOS "
                           "Keychain/应用权限配置。"),
            QStringLiteral("知道了"));
        if (!self)
            co_return;
    }
    // m_succeeded is set before m_onLoginSuccess runs, and nothing of the page is touched after
    // that call.
    m_succeeded = true;
    m_onLoginSuccess(openId);
}

QCoro::Task<void> LoginPage::offerForcedUpdate() {
    QPointer<LoginPage> self(this);
    const UpdateCheckResult check = co_await checkForUpdate();
    if (!self || !check.isForce)
        co_return;
    // Not awaited: the page is free again while the dialog shows the download.
    auto* dialog = new ForcedUpdateDialog(window(), check);
    dialog->open();
}

QCoro::Task<void> LoginPage::openAgreement() {
    QPointer<LoginPage> self(this);
    auto* dialog = new AgreementDialog(window());
    // Accepting ticks the agreement box, and its toggled signal re-enables the login button
    // through updateButton.
    const std::optional<int> result = co_await openAndAwait(*dialog);
    if (self && result == QDialog::Accepted)
        m_agree->setChecked(true);
}

void LoginPage::setBusy(bool busy) {
    m_busy = busy;
    m_button->setBusy(busy);
    // Both panels' buttons follow the same busy flag, since either one can start a login.
    m_verification->setBusy(busy);
    updateButton();
}

// The same text goes to both panels, so it stays visible when the stack switches between form and
// verification.
void LoginPage::setErrorText(const QString& text) {
    m_errorText = text;
    m_error->setMessage(text);
    m_verification->setErrorText(text);
}

void LoginPage::setVerifying(bool verifying) {
    m_verifying = verifying;
    m_panel->setCurrentIndex(verifying ? 1 : 0);
}

void LoginPage::showCaptcha(bool shown) {
    m_captchaShown = shown;
    m_captchaRow->setVisible(shown);
}

void LoginPage::updateButton() {
    // The login button is disabled while busy or while the agreement is unticked. Enter still
    // reaches submit, where validationError checks the agreement.
    m_button->setEnabled(!m_busy && m_agree->isChecked());
}

} // namespace kelvarn
