/*
 * Hosts the signed-in user's pages beside the navigation column and holds the state those pages
 * share. The shell owns the generator state, the paste box and the suffix list. Pages read them
 * through a GeneratorShellLink and change them through setters, and each change restarts a delayed
 * save. While restore loads the saved state and suffixes, the page area shows a spinner; restore
 * then rebuilds the page. buildPage builds a new widget for m_page on each navigation, so a page
 * keeps nothing across a switch. Logout, from the navigation or from an expired session, goes
 * through runLogout to the back-to-login callback.
 */
#include "shell/HomeShell.h"

#include "account/Logout.h"
#include "generator/GeneratorScreen.h"
#include "query/QueryListStore.h"
#include "query/QueryRunner.h"
#include "query/QueryScreen.h"
#include "query/QueryServices.h"
#include "separation/SeparationScreen.h"
#include "settings/PromotionBannerView.h"
#include "shell/ExpiryReminderDialog.h"
#include "shell/NavigationColumn.h"
#include "shell/SettingsPage.h"
#include "shell/ShopLinksStrip.h"
#include "storage/SuffixSettings.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/BusySpinner.h"
#include "ui/Theme.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchListStore.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

// The generator's suffixes before anything is restored: the common ones, none ticked.
GeneratorState initialGeneratorState() {
    // Every suffix starts unticked, and all seven WHOIS fields are chosen, each of which
    // visibleQueryColumns maps to a column.
    GeneratorState state;
    for (const char* suffix :
         {".com", ".net", ".cc", ".cn", ".com.cn", ".net.cn", ".top", ".xyz", ".vip"})
        state.suffixes.insert(QString::fromLatin1(suffix), false);
    state.whoisFields = {QStringLiteral("regDate"),       QStringLiteral("expDate"),
                         QStringLiteral("registrar"),     QStringLiteral("registryName"),
                         QStringLiteral("registryEmail"), QStringLiteral("status"),
                         QStringLiteral("nameServer")};
    return state;
}

QWidget* centred(QWidget* parent, QWidget* inner) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    // With centre alignment the inner widget keeps its own size inside a page that fills the area.
    layout->addWidget(inner, 0, Qt::AlignCenter);
    return page;
}

} // namespace

HomeShell::HomeShell(WorkspaceDatabase& database, QString displayName,
                     std::function<void()> onBackToLogin, QWidget* parent, ShellTimings timings)
    : QWidget(parent)
    , m_database(database)
    , m_displayName(std::move(displayName))
    , m_onBackToLogin(std::move(onBackToLogin))
    , m_timings(timings)
    , m_state(initialGeneratorState())
    , m_suffixList(defaultSuffixSettings()) {
    setObjectName(QStringLiteral("homeShell"));
    WorkspaceDatabase* workspace = &m_database;
    m_runner = std::make_unique<QueryRunner>(
        QueryListStore(m_database.database()),
        standardQueryServices([workspace](QString key) { return workspace->getSetting(key); }));

    m_navigation = new NavigationColumn(m_displayName, this);
    connect(m_navigation, &NavigationColumn::pageChosen, this, &HomeShell::showPage);
    connect(m_navigation, &NavigationColumn::logoutRequested, this, [this] { runLogout(); });

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("pageBackground"));
    right->setAttribute(Qt::WA_StyledBackground);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    // The promotion banner of placement 11 goes here, above the generator, watch-list and
    // separation pages.
    m_bannerSlot = new QWidget(right);
    m_bannerSlot->setObjectName(QStringLiteral("promotionBannerSlot"));
    auto* bannerLayout = new QVBoxLayout(m_bannerSlot);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(new PromotionBannerView(m_bannerSlot));
    m_pageArea = new QWidget(right);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    auto* pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_bannerSlot);
    rightLayout->addWidget(m_pageArea, 1);
    rightLayout->addWidget(new ShopLinksStrip(right));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigation);
    layout->addWidget(right, 1);

    // Each change restarts this single-shot timer, so a burst of changes ends in one save,
    // saveDelay after the last one.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(m_timings.saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
    m_settingsKeyTimer.setSingleShot(true);
    m_settingsKeyTimer.setInterval(m_timings.settingsKeyLifetime);
    // The key given to openSettings is forgotten after settingsKeyLifetime, so a later visit to
    // the settings page opens without it.
    connect(&m_settingsKeyTimer, &QTimer::timeout, this, [this] { m_settingsStartKey.clear(); });
    connect(&m_renewal, &TokenRenewalTimer::sessionExpired, this, [this] { runLogout(); });

    // The first page is built before the saved state arrives; restore builds it again when it is
    // done.
    buildPage();
    restore();
    m_renewal.start();
    // The reminder runs reminderDelay after construction and is skipped if the shell is hidden or
    // gone by then.
    QTimer::singleShot(m_timings.reminderDelay, this, [this] { remindOfExpiry(); });
}

HomeShell::~HomeShell() {
    // A renewal still on its way must neither hand a token to nor log out a closed shell.
    m_renewal.stop();
    m_runner->stop();
    // The pages borrow the shell's state (paste box, ticks): they go before it, including one
    // that is already on its way out.
    qDeleteAll(m_pageArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void HomeShell::showPage(int page) {
    // Navigation always builds a new page, even for the page already shown.
    m_page = page;
    buildPage();
}

void HomeShell::openSettings(const QString& key) {
    // The key reaches the SettingsPage that showPage builds just below.
    m_settingsStartKey = key;
    m_settingsKeyTimer.start();
    showPage(Settings);
}

void HomeShell::setSuffixTick(const QString& suffix, bool ticked) {
    // insert replaces an existing tick and adds a suffix that was not in the map.
    m_state.suffixes.insert(suffix, ticked);
    scheduleSave();
}

void HomeShell::setWhoisFields(QStringList fields) {
    m_state.whoisFields = std::move(fields);
    scheduleSave();
}

void HomeShell::setQueryTabValue(QString value) {
    m_state.queryTabValue = std::move(value);
    scheduleSave();
}

void HomeShell::setPasteBox(QString text) {
    m_pasteBox = std::move(text);
    scheduleSave();
}

QCoro::Task<void> HomeShell::runLogout() {
    // m_loggingOut is only ever set here, so a shell runs logout at most once; renewal stops so
    // that it cannot start a second logout.
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    m_renewal.stop();
    QPointer<HomeShell> self(this);
    WorkspaceDatabase* database = &m_database;
    // The shell may close while the backend answers; then nothing of it is touched any more.
    auto readUserUid = [self, database]() -> QCoro::Task<QString> {
        if (!self)
            co_return QString();
        co_return co_await database->getSetting(QStringLiteral("user_uid"));
    };
    auto writeUserUid = [self, database](QString value) -> QCoro::Task<void> {
        if (self)
            co_await database->setSetting(QStringLiteral("user_uid"), value);
    };
    // The callback is copied into the lambda, yet it runs only while the shell still exists.
    auto backToLogin = [self, onBackToLogin = m_onBackToLogin] {
        if (self && onBackToLogin)
            onBackToLogin();
    };
    LogoutContext context{std::move(readUserUid), std::move(writeUserUid), std::move(backToLogin)};
    co_await logout(std::move(context));
}

void HomeShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Example: a shell 1000 pixels wide gives a navigation column 120 pixels wide.
    m_navigation->setFixedWidth(width() * 12 / 100);
}

QCoro::Task<void> HomeShell::restore() {
    QPointer<HomeShell> self(this);
    // Starts from copies of the defaults, so a part that fails to load keeps its default, while a
    // part loaded before the failure is kept.
    GeneratorState state = m_state;
    QList<SuffixSetting> suffixes = m_suffixList;
    try {
        state = co_await restoreGeneratorState(m_database, state);
        if (!self)
            co_return;
        suffixes = co_await loadSuffixSettings(m_database);
    } catch (const std::exception& error) {
        // An unreadable state leaves the defaults.
        qWarning().noquote() << "Restoring the generator state failed:"
                             << QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    m_state = std::move(state);
    m_suffixList = std::move(suffixes);
    // Only from here on do changes schedule saves, so the restored state is not written back at
    // once.
    m_restoring = false;
    buildPage();
}

QCoro::Task<void> HomeShell::remindOfExpiry() {
    QPointer<HomeShell> self(this);
    ReminderCounts counts;
    try {
        const WatchListStore store(m_database.database());
        counts = co_await store.reminderCounts();
    } catch (const std::exception&) {
        co_return; // the reminder is a courtesy: a failed count stays silent
    }
    // No dialog when both counts are zero or when the shell is gone or hidden.
    if (!self || !isVisible() || (counts.expired <= 0 && counts.expiring <= 0))
        co_return;
    const bool viewNow = co_await ExpiryReminderDialog::ask(this, counts);
    if (!self || !viewNow)
        co_return;
    // makePage reads and clears this flag when showPage builds the watch-list page.
    m_openWatchListOnExpiring = true;
    showPage(WatchList);
}

void HomeShell::scheduleSave() {
    // While restoring, changes start no save.
    if (m_restoring)
        return;
    m_saveTimer.start();
}

QCoro::Task<void> HomeShell::save() {
    QPointer<HomeShell> self(this);
    try {
        co_await saveGeneratorState(m_database, m_state);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Saving the generator state failed:"
                             << QString::fromUtf8(error.what());
        co_return;
    }
    // generatorStateSaved is emitted only after a save that succeeded.
    if (self)
        Q_EMIT generatorStateSaved();
}

void HomeShell::buildPage() {
    // The page that leaves keeps no state; it may be the sender of the change, so it goes later.
    if (m_pageWidget) {
        // A query screen is told to leave before it is hidden and deleted.
        if (auto* query = qobject_cast<QueryScreen*>(m_pageWidget.data()))
            query->leave();
        m_pageWidget->hide();
        m_pageWidget->deleteLater();
    }
    m_pageWidget = makePage();
    m_pageArea->layout()->addWidget(m_pageWidget);
    m_pageWidget->show();
    // The banner shows only on the generator, watch-list and separation pages, and never over the
    // spinner.
    m_bannerSlot->setVisible(!m_restoring &&
                             (m_page == Generator || m_page == WatchList || m_page == Separation));
    m_navigation->setCurrent(m_page);
}

QWidget* HomeShell::makePage() {
    // While restoring, every page is the spinner.
    if (m_restoring)
        return centred(m_pageArea, new BusySpinner(32, Theme::primary));
    switch (m_page) {
    case Generator:
        return new GeneratorScreen(m_database, generatorLink(), m_pageArea);
    case Query:
        // The query screen gets the columns chosen through visibleQueryColumns and a callback that
        // switches to the watch list.
        return new QueryScreen(
            m_database, *m_runner, visibleQueryColumns(), m_state.queryTabValue,
            [this] { showPage(WatchList); }, m_pageArea);
    case Separation:
        return new SeparationScreen(m_pageArea);
    case WatchList:
        // The watch-list screen opens on the expiring entries once, when the reminder asked.
        return new WatchListScreen(m_database, std::exchange(m_openWatchListOnExpiring, false),
                                   m_pageArea);
    case Settings:
        return new SettingsPage(
            m_database, m_settingsStartKey, [this] { reloadSuffixes(); }, m_pageArea);
    // Any other page number shows the label "未知页面".
    default: {
        auto* unknown = new QLabel(QStringLiteral("未知页面"), m_pageArea);
        unknown->setAlignment(Qt::AlignCenter);
        return unknown;
    }
    }
}

GeneratorShellLink HomeShell::generatorLink() {
    QStringList common;
    // common lists the suffixes marked common in the suffix settings, in their stored order.
    for (const SuffixSetting& setting : std::as_const(m_suffixList)) {
        if (setting.isCommon)
            common.append(setting.suffix);
    }
    GeneratorShellLink link{m_pasteBox, m_state.suffixes, common, m_state.whoisFields,
                            m_state.queryTabValue};
    // A tick change only schedules a save, while the other changes go through setters that store
    // the value first.
    link.ticksChanged = [this] {
        scheduleSave();
    };
    link.whoisFieldsChanged = [this](const QStringList& fields) {
        setWhoisFields(fields);
    };
    link.queryTabChanged = [this](const QString& value) {
        setQueryTabValue(value);
    };
    link.showQueryPage = [this] {
        showPage(Query);
    };
    link.openSettings = [this](const QString& key) {
        openSettings(key);
    };
    return link;
}

QCoro::Task<void> HomeShell::reloadSuffixes() {
    QPointer<HomeShell> self(this);
    QList<SuffixSetting> suffixes;
    try {
        suffixes = co_await loadSuffixSettings(m_database);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Reloading the suffix settings failed:"
                             << QString::fromUtf8(error.what());
        co_return;
    }
    if (!self)
        co_return;
    m_suffixList = std::move(suffixes);
    // Ticks follow the configuration: gone suffixes lose theirs, new ones start unticked.
    QMap<QString, bool> ticks;
    for (const SuffixSetting& setting : std::as_const(m_suffixList))
        ticks.insert(setting.suffix, m_state.suffixes.value(setting.suffix, false));
    m_state.suffixes = std::move(ticks);
    scheduleSave();
}

QStringList HomeShell::visibleQueryColumns() const {
    // The deleteTime tab shows only the deleteTime column, whatever fields are chosen.
    if (m_state.queryTabValue == u"deleteTime")
        return {QStringLiteral("deleteTime")};
    static const QHash<QString, QString> columnOfField{
        {QStringLiteral("regDate"), QStringLiteral("createdDate")},
        {QStringLiteral("expDate"), QStringLiteral("expiryDate")},
        {QStringLiteral("registrar"), QStringLiteral("registrar")},
        {QStringLiteral("registryName"), QStringLiteral("registrant")},
        {QStringLiteral("registryEmail"), QStringLiteral("email")},
        {QStringLiteral("status"), QStringLiteral("domainStatus")},
        {QStringLiteral("nameServer"), QStringLiteral("nameServers")},
    };
    QStringList columns;
    // Fields keep their order and unknown ones are skipped. Example: {"status", "foo", "regDate"}
    // gives {"domainStatus", "createdDate"}.
    for (const QString& field : m_state.whoisFields) {
        if (const auto column = columnOfField.constFind(field); column != columnOfField.cend())
            columns.append(*column);
    }
    return columns;
}

} // namespace kelvarn
