#pragma once

#include "account/TokenRenewal.h"
#include "generator/GeneratorShellLink.h"
#include "lookup/SuffixSetting.h"
#include "storage/GeneratorState.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace kelvarn {

class NavigationColumn;
class QueryRunner;
class WorkspaceDatabase;

// The shell's delays; tests shorten them.
struct ShellTimings {
    std::chrono::milliseconds saveDelay{400};            // generator state, after the last change
    std::chrono::milliseconds reminderDelay{500};        // lets the first frame show first
    std::chrono::milliseconds settingsKeyLifetime{2000}; // a requested settings sub-page
};

// What the signed-in user works in: navigation, the five pages, the shared state of the pages
// (suffix ticks, WHOIS fields, query tab, paste box), the token renewal, the expiry reminder
// and logout. objectNames: "homeShell", "pageArea", "promotionBannerSlot"; the navigation,
// links and settings page name their own parts.
class HomeShell : public QWidget {
    Q_OBJECT
public:
    enum Page { Generator = 0, Query = 1, WatchList = 2, Separation = 3, Settings = 4 };

    HomeShell(WorkspaceDatabase& database, QString displayName, std::function<void()> onBackToLogin,
              QWidget* parent = nullptr, ShellTimings timings = {});
    ~HomeShell() override;

    int currentPage() const { return m_page; }
    void showPage(int page);
    // Settings on the sub-page key; the key is forgotten after a while, so that entering the
    // settings later starts on the first sub-page again.
    void openSettings(const QString& key);
    const QString& settingsStartKey() const { return m_settingsStartKey; }

    bool isRestoring() const { return m_restoring; }
    const GeneratorState& generatorState() const { return m_state; }
    const QList<SuffixSetting>& suffixList() const { return m_suffixList; }
    const QString& pasteBox() const { return m_pasteBox; }

    // What the generator page reports; each change is saved shortly after the last one.
    void setSuffixTick(const QString& suffix, bool ticked);
    void setWhoisFields(QStringList fields);
    void setQueryTabValue(QString value);
    void setPasteBox(QString text);

    TokenRenewalTimer& renewalTimer() { return m_renewal; }
    // Tells the backend, clears the session and returns to the login page.
    QCoro::Task<void> runLogout();

Q_SIGNALS:
    void generatorStateSaved();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> restore();
    QCoro::Task<void> remindOfExpiry();
    QCoro::Task<void> save();
    void scheduleSave();
    void buildPage();
    QWidget* makePage();
    GeneratorShellLink generatorLink();
    // The query page's optional columns: the deletion time alone, or the chosen WHOIS fields.
    QStringList visibleQueryColumns() const;
    QCoro::Task<void> reloadSuffixes();

    WorkspaceDatabase& m_database;
    QString m_displayName;
    std::function<void()> m_onBackToLogin;
    ShellTimings m_timings;

    int m_page = Generator;
    bool m_restoring = true;
    bool m_openWatchListOnExpiring = false;
    bool m_loggingOut = false;
    QString m_settingsStartKey;
    GeneratorState m_state;
    QList<SuffixSetting> m_suffixList;
    QString m_pasteBox;

    QTimer m_saveTimer;
    QTimer m_settingsKeyTimer;
    TokenRenewalTimer m_renewal;

    // The workspace's one batch runner; it outlives the query page, so a run goes on elsewhere.
    std::unique_ptr<QueryRunner> m_runner;
    NavigationColumn* m_navigation = nullptr;
    QWidget* m_bannerSlot = nullptr;
    QWidget* m_pageArea = nullptr;
    QPointer<QWidget> m_pageWidget;
};

} // namespace kelvarn
