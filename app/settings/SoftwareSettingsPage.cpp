#include "settings/SoftwareSettingsPage.h"

#include "BuildConfig.h"
#include "settings/OptionalUpdateDialog.h"
#include "settings/UpdateCheck.h"
#include "settings/WechatBindingDialog.h"
#include "settings/WechatNotice.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceManagementView.h"
#include "ui/BusySpinner.h"
#include "ui/DialogAwait.h"
#include "ui/NoticeBar.h"
#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"

#include <QDebug>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

const QString kCopyright = QStringLiteral("© 2019-2026 Kelvarn 工作室");
const QString kNoUser = QStringLiteral("管理员");

QLabel* rowLabel(const QString& text, QWidget* parent) {
    // Appends a full-width colon to the label text.
    return new QLabel(text + QStringLiteral("："), parent);
}

QLabel* rowValue(const QString& objectName, const QString& text, QWidget* parent) {
    auto* value = new QLabel(text, parent);
    value->setObjectName(objectName);
    // Values can be selected with the mouse, so the user ID and the version can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QPushButton* footButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(110);
    return button;
}

} // namespace

// m_openLink wraps QDesktopServices::openUrl; openHelp calls it and reports when the link cannot
// be opened.
SoftwareSettingsPage::SoftwareSettingsPage(const WorkspaceDatabase& database, QWidget* parent)
    : QWidget(parent)
    , m_database(database)
    , m_openLink([](const QUrl& address) { return QDesktopServices::openUrl(address); })
    , m_spinner(new BusySpinner(28, Theme::primary, this))
    , m_content(new QWidget(this))
    , m_userId(rowValue(QStringLiteral("currentUserId"), QString(), m_content))
    , m_wechatNotice(new ToggleSwitch(m_content))
    , m_workspaces(new WorkspaceManagementView(database, m_content)) {
    setObjectName(QStringLiteral("softwareSettings"));
    m_spinner->setObjectName(QStringLiteral("softwareSettingsSpinner"));
    m_content->setObjectName(QStringLiteral("softwareSettingsContent"));
    m_wechatNotice->setObjectName(QStringLiteral("wechatNoticeSwitch"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    auto* heading = new QLabel(QStringLiteral("软件设置"), this);
    heading->setObjectName(QStringLiteral("softwareSettingsHeading"));
    heading->setProperty("role", QStringLiteral("title"));
    layout->addWidget(heading);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_content, 1);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(12);
    rows->setColumnStretch(2, 1);
    rows->addWidget(rowLabel(QStringLiteral("当前用户ID"), m_content), 0, 0);
    rows->addWidget(m_userId, 0, 1);
    rows->addWidget(rowLabel(QStringLiteral("当前软件版本号"), m_content), 1, 0);
    rows->addWidget(rowValue(QStringLiteral("currentVersion"),
                             QString::fromUtf8(build::versionText), m_content),
                    1, 1);
    rows->addWidget(rowLabel(QStringLiteral("版权所有"), m_content), 2, 0);
    rows->addWidget(rowValue(QStringLiteral("copyrightLine"), kCopyright, m_content), 2, 1);
    auto* wechatLabel = rowLabel(QStringLiteral("查询完成微信提醒"), m_content);
    wechatLabel->setBuddy(m_wechatNotice);
    // The values start where the workspace block's switch does, below its longer label.
    rows->setColumnMinimumWidth(0, WorkspaceManagementView::switchLabelWidth(*wechatLabel));
    rows->addWidget(wechatLabel, 3, 0);
    rows->addWidget(m_wechatNotice, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);

    auto* help = footButton(QStringLiteral("使用帮助"), QStringLiteral("helpButton"), m_content);
    auto* check =
        footButton(QStringLiteral("检查更新"), QStringLiteral("checkUpdateButton"), m_content);
    check->setProperty("primary", true);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    foot->addWidget(help);
    foot->addWidget(check);
    foot->addStretch(1);

    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(20);
    contentLayout->addLayout(rows);
    contentLayout->addWidget(m_workspaces);
    contentLayout->addLayout(foot);
    contentLayout->addStretch(1);
    // Hidden until finishLoading; meanwhile only the spinner shows.
    m_content->hide();

    connect(m_wechatNotice, &ToggleSwitch::clicked, this,
            [this](bool on) { switchWechatNotice(on); });
    connect(help, &QPushButton::clicked, this, &SoftwareSettingsPage::openHelp);
    connect(check, &QPushButton::clicked, this, [this, check] {
        // One check at a time, or a double click would bring two dialogs.
        check->setEnabled(false);
        checkForUpdate(check);
    });
    connect(m_workspaces, &WorkspaceManagementView::loaded, this,
            &SoftwareSettingsPage::finishLoading);
    // The returned task is not awaited; the constructor returns before the settings are read.
    load();
}

QUrl SoftwareSettingsPage::helpAddress() {
    return QUrl(QString::fromUtf8(build::urlHelp));
}

QCoro::Task<void> SoftwareSettingsPage::load() {
    QPointer<SoftwareSettingsPage> self(this);
    try {
        // user_uid is read first because the key of the notice setting depends on it.
        const QString uid = co_await m_database.getSetting(QStringLiteral("user_uid"));
        if (!self)
            co_return;
        const QString notice = co_await m_database.getSetting(wechatNoticeKey(uid));
        if (!self)
            co_return;
        // An empty uid shows the fixed administrator text.
        m_userId->setText(uid.isEmpty() ? kNoUser : uid);
        // The switch is on only for the stored text "1"; any other value, including none, leaves
        // it off.
        m_wechatNotice->setChecked(notice == u"1");
        m_valuesRead = true;
        // The workspace view may finish before or after this read; whichever finishes second shows
        // the content.
        finishLoading();
    } catch (const std::exception& error) {
        // The spinner stays: the page has nothing trustworthy to show.
        qWarning().noquote() << "Reading the software settings failed:"
                             << QString::fromUtf8(error.what());
    }
}

void SoftwareSettingsPage::finishLoading() {
    // Needs both the settings values and the loaded workspace view; called from load and from the
    // view's loaded signal.
    if (!m_valuesRead || !m_workspaces->isLoaded())
        return;
    m_loading = false;
    m_spinner->hide();
    m_content->show();
}

QCoro::Task<void> SoftwareSettingsPage::switchWechatNotice(bool on) {
    QPointer<SoftwareSettingsPage> self(this);
    // The switch shows what is stored; it turns on only once the account is bound.
    m_wechatNotice->setChecked(false);
    // Disabled so further clicks wait until this change is stored or refused.
    m_wechatNotice->setEnabled(false);
    try {
        const QString uid = co_await m_database.getSetting(QStringLiteral("user_uid"));
        if (self && on)
            co_await enableWechatNotice(uid);
        else if (self)
            co_await storeWechatNotice(uid, false, QStringLiteral("已关闭微信通知"));
    } catch (const std::exception& error) {
        // A failure to read the uid, check the binding or store the setting ends here with an
        // error notice.
        if (self)
            NoticeBar::post(this, {QStringLiteral("保存失败: ") + QString::fromUtf8(error.what()),
                                   Notice::kResult, true});
    }
    // Enabled again after success and failure alike; the switch is left as storeWechatNotice set
    // it, or off.
    if (self)
        m_wechatNotice->setEnabled(true);
}

QCoro::Task<void> SoftwareSettingsPage::enableWechatNotice(QString userUid) {
    QPointer<SoftwareSettingsPage> self(this);
    const WechatBinding binding = co_await checkWechatBinding();
    if (!self)
        co_return;
    // Already bound: the setting is stored as on at once.
    if (binding.bound) {
        co_await storeWechatNotice(userUid, true, QStringLiteral("已开启微信通知"));
        co_return;
    }
    // Not bound and no QR address: the binding's message is shown and the switch stays off.
    if (binding.qrUrl.isEmpty()) {
        NoticeBar::post(this, {binding.message, Notice::kResult, true});
        co_return;
    }
    auto* dialog = new WechatBindingDialog(window(), binding.qrUrl);
    const std::optional<int> result = co_await openAndAwait(*dialog);
    // Only an accepted binding dialog stores the setting; any other result leaves the switch off.
    if (self && result == QDialog::Accepted)
        co_await storeWechatNotice(userUid, true, QStringLiteral("绑定成功"));
}

QCoro::Task<void> SoftwareSettingsPage::storeWechatNotice(QString userUid, bool on,
                                                          QString doneText) {
    QPointer<SoftwareSettingsPage> self(this);
    // The key is per user. The switch changes only after the write returns, so it shows the stored
    // value.
    co_await m_database.setSetting(wechatNoticeKey(userUid),
                                   on ? QStringLiteral("1") : QStringLiteral("0"));
    if (!self)
        co_return;
    m_wechatNotice->setChecked(on);
    NoticeBar::post(this, {doneText, Notice::kResult});
}

QCoro::Task<void> SoftwareSettingsPage::checkForUpdate(QWidget* button) {
    QPointer<SoftwareSettingsPage> self(this);
    const ManualUpdateCheck check = co_await checkForUpdateManually();
    if (!self)
        co_return;
    // The button's parent is inside the page, so it is touched only after the self check; it was
    // disabled by the click handler.
    button->setEnabled(true);
    if (!check.failure.isEmpty()) {
        NoticeBar::post(this,
                        {QStringLiteral("检查更新失败: ") + check.failure, Notice::kResult, true});
    } else if (!check.newer) {
        NoticeBar::post(this, {QStringLiteral("当前已是最新版本"), Notice::kResult});
    } else {
        // Opened without blocking; the page does not wait for the dialog.
        auto* dialog = new OptionalUpdateDialog(window(), *check.newer);
        dialog->open();
    }
}

void SoftwareSettingsPage::openHelp() {
    // When the link cannot be opened, a hint notice says the browser could not be opened.
    if (!m_openLink(helpAddress()))
        NoticeBar::post(this, {QStringLiteral("无法打开浏览器"), Notice::kHint, true});
}

} // namespace kelvarn
