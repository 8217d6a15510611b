#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

namespace kelvarn {

class BusySpinner;
class ToggleSwitch;
class WorkspaceDatabase;
class WorkspaceManagementView;

// The sub-page "软件设置": who is signed in and which release runs, the WeChat notice at the end
// of a batch query (binding the account by QR code when needed), the workspace block, the help
// page and the manual update check. A spinner shows until the values are read.
// objectNames: "softwareSettings", "softwareSettingsSpinner", "softwareSettingsContent",
// "currentUserId", "currentVersion", "copyrightLine", "wechatNoticeSwitch", "helpButton",
// "checkUpdateButton".
class SoftwareSettingsPage : public QWidget {
    Q_OBJECT
public:
    // Opens an address in the system browser; false when that failed.
    using LinkOpener = std::function<bool(const QUrl& address)>;

    SoftwareSettingsPage(const WorkspaceDatabase& database, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }
    // The maker's help page, opened by "使用帮助".
    static QUrl helpAddress();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> switchWechatNotice(bool on);
    QCoro::Task<void> checkForUpdate(QWidget* button);
    QCoro::Task<void> enableWechatNotice(QString userUid);
    // Stores the switch for the user, shows it, and tells doneText.
    QCoro::Task<void> storeWechatNotice(QString userUid, bool on, QString doneText);
    void finishLoading();
    void openHelp();

    const WorkspaceDatabase& m_database;
    LinkOpener m_openLink;
    bool m_loading = true;
    bool m_valuesRead = false;
    BusySpinner* m_spinner;
    QWidget* m_content;
    QLabel* m_userId;
    ToggleSwitch* m_wechatNotice;
    WorkspaceManagementView* m_workspaces;
};

} // namespace kelvarn
