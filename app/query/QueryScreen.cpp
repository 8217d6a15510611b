/*
 * Shows the query list as one page: a control bar, a paged table model over the workspace database
 * that gives way to an empty label, and an action bar. The page drives the shared QueryRunner
 * through callbacks installed on construction and cleared in leave(); progress and ticks reach the
 * screen through two single-shot timers that cap how often pages are reloaded and counters
 * redrawn. Most actions are coroutines that hold the page by QPointer and return if it is gone
 * after an await, and several also compare the model's generation to drop results that belong to
 * an older view.
 */
#include "query/QueryScreen.h"

#include "files/QueryExport.h"
#include "query/QueryColumns.h"
#include "query/QueryControlBarView.h"
#include "query/QueryExportDialog.h"
#include "query/QueryRunner.h"
#include "query/QueryTableModel.h"
#include "query/QueryTableView.h"
#include "query/QueryWatchCopy.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NameListDialog.h"
#include "ui/NoticeBar.h"
#include "ui/Theme.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

// In deletion-time mode the table shows only the deleteTime column, whatever columns were asked
// for; in WHOIS mode the given list is used as is.
QStringList columnsOfMode(QueryMode mode, QStringList visibleColumns) {
    return mode == QueryMode::DeleteTime ? QStringList{QStringLiteral("deleteTime")}
                                         : std::move(visibleColumns);
}

// While a run goes on, its ticks (one per written batch of rows) show in the table at most this
// often: each refresh reads pages on the database's one thread, ahead of the run's own writes.
constexpr int kRunRefreshMs = 500;
// The run's counts arrive with every written batch; the counters are redrawn at most this often.
constexpr int kCountsShowMs = 100;

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace

QueryScreen::QueryScreen(WorkspaceDatabase& workspace, QueryRunner& runner,
                         QStringList visibleColumns, QString mode,
                         std::function<void()> onWatchListAdded, QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_runner(runner)
    , m_store(workspace.database())
    , m_watchList(workspace.database())
    , m_mode(mode == u"deleteTime" ? QueryMode::DeleteTime : QueryMode::Whois)
    , m_visibleColumns(columnsOfMode(m_mode, std::move(visibleColumns)))
    , m_onWatchListAdded(std::move(onWatchListAdded))
    , m_chooseExportPath(&askQueryExportPath)
    , m_openLink([](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }) {
    setObjectName(QStringLiteral("queryScreen"));
    m_model = new QueryTableModel(m_store, m_visibleColumns, this);
    m_controls = new QueryControlBarView(this);
    m_table = new QueryTableView(this);
    m_table->setQueryModel(m_model);
    m_actions = new QueryActionBarView(m_mode, this);
    m_empty = new QLabel(QStringLiteral("暂无数据"), this);
    m_empty->setObjectName(QStringLiteral("queryEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    // The stack holds the table and the empty label; showCounts picks one by the model's total.
    m_tableOrEmpty = new QStackedWidget(this);
    m_tableOrEmpty->addWidget(m_table);
    m_tableOrEmpty->addWidget(m_empty);
    // A one-pixel line under the control bar, painted in the theme's border colour through the
    // palette's Window role, which autoFillBackground makes it fill.
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("queryDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Theme::border);
    divider->setPalette(line);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_controls);
    column->addWidget(divider);
    // Stretch 1 gives the table or the empty label all spare height; the two bars keep their own.
    column->addWidget(m_tableOrEmpty, 1);
    column->addWidget(m_actions);

    connect(m_controls, &QueryControlBarView::startStopClicked, this, [this] { startOrStop(); });
    connect(m_controls, &QueryControlBarView::addNamesClicked, this, [this] { addNames(); });
    connect(m_controls, &QueryControlBarView::deleteAllClicked, this, [this] { deleteAll(); });
    connect(m_table, &QueryTableView::rowClicked, this,
            [this](int position, bool withShift) { clickRow(position, withShift); });
    connect(m_table, &QueryTableView::domainClicked, this, &QueryScreen::openDomainPage);
    connect(m_table, &QueryTableView::contextMenuAt, this, &QueryScreen::showRowMenu);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &QueryScreen::onHeaderClicked);
    connect(m_actions, &QueryActionBarView::selectAllClicked, this,
            [this](bool selected) { selectAll(selected); });
    connect(m_actions, &QueryActionBarView::actionConfirmed, this,
            [this](QueryActionBarView::Action action) { runAction(action); });
    connect(m_actions, &QueryActionBarView::statusFilterChanged, this,
            &QueryScreen::onStatusFilterChanged);
    connect(m_model, &QueryTableModel::loadFailed, this, [this](const QString& message) {
        notify(QStringLiteral("加载失败: ") + message, true);
    });
    // Counts and the empty state are redrawn whenever rows enter or leave the model, and after a
    // reset.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &QueryScreen::showCounts);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QueryScreen::showCounts);

    // Single-shot and started by a tick only when idle, so any burst of ticks within 500 ms yields
    // one refresh.
    m_runRefresh.setSingleShot(true);
    m_runRefresh.setInterval(kRunRefreshMs);
    connect(&m_runRefresh, &QTimer::timeout, this, [this] {
        // Never a second refresh queued behind one still reading: wait another interval.
        if (m_refreshing) {
            m_runRefresh.start();
            return;
        }
        // Pages scrolled past are read again when they come back into view, not on every tick.
        const int first = m_table->rowAt(0);
        const int last = m_table->rowAt(m_table->viewport()->height() - 1);
        // rowAt gives -1 past the last row; when the rows end above the bottom of the viewport,
        // last falls back to the final row, e.g. 12 rows in a tall view keep the pages of rows 0
        // to 11.
        if (first >= 0)
            m_model->keepOnlyPagesOf(first, last >= 0 ? last : m_model->rowCount() - 1);
        refreshShown();
    });
    // The same throttle for the counters: the first progress report starts it, and reports within
    // the next 100 ms only update the stored counts.
    m_countsShow.setSingleShot(true);
    m_countsShow.setInterval(kCountsShowMs);
    connect(&m_countsShow, &QTimer::timeout, this, &QueryScreen::showCounts);

    // Callbacks go in before anything is drawn; refreshCounters is not awaited, so its numbers
    // from the store arrive later.
    installRunnerCallbacks();
    showCounts();
    showRunning();
    refreshCounters();
}

QueryScreen::~QueryScreen() {
    leave();
}

void QueryScreen::leave() {
    // std::exchange lets leave() run once, though the destructor calls it again after an explicit
    // leave.
    if (std::exchange(m_left, true))
        return;
    // The runner outlives the page; it must neither call into it nor go on without anyone to
    // stop it. Lookups in flight still finish and are written.
    m_runner.setCallbacks({});
    m_runRefresh.stop();
    if (m_runner.isRunning()) {
        m_runner.stop();
        // As in startOrStop, stopping the runner is paired with the store's stopReset; its task is
        // not awaited, as the page is going away.
        m_store.stopReset();
    }
}

void QueryScreen::installRunnerCallbacks() {
    // Every callback holds the page by QPointer, so one that fires after the page is gone does
    // nothing.
    QPointer<QueryScreen> self(this);
    QueryRunner::Callbacks callbacks;
    callbacks.progress = [self](const RunnerStats& stats) {
        // Reports arriving once the runner is no longer running are ignored; the counters then
        // come from the store instead.
        if (!self || !self->m_runner.isRunning())
            return;
        self->m_listTotal = stats.total;
        self->m_success = stats.success;
        self->m_failed = stats.failed;
        // The runner's total is the whole list, so it sets the table total only while no status
        // filter narrows the table.
        if (!self->m_model->statusFilter())
            self->m_model->setTotal(stats.total);
        // Counts are stored at once but drawn at most every kCountsShowMs, when the timer fires.
        if (!self->m_countsShow.isActive())
            self->m_countsShow.start();
    };
    callbacks.rowText = [self](qint64 rowId, const QString& text) {
        if (self)
            self->m_model->setRowText(rowId, text);
    };
    callbacks.rowDone = [self](qint64 rowId) {
        if (self)
            self->m_model->clearRowText(rowId);
    };
    callbacks.tick = [self] {
        if (self)
            self->refreshWhileRunning();
    };
    callbacks.finished = [self] {
        if (!self)
            return;
        // finished() comes only when a run ends by itself; the page then shows it stopped and
        // reloads pages and counters once.
        self->showRunning();
        self->afterRunnerUpdate();
    };
    callbacks.failed = [self](const QString& message) {
        if (!self)
            return;
        // failRun has already left the runner idle; the button is redrawn and the error posted.
        self->showRunning();
        self->notify(QStringLiteral("查询失败: ") + message, true);
    };
    m_runner.setCallbacks(std::move(callbacks));
}

void QueryScreen::refreshWhileRunning() {
    // Starting only an idle timer means the first tick of a burst fixes when the refresh runs;
    // later ticks neither postpone nor repeat it.
    if (!m_runRefresh.isActive())
        m_runRefresh.start();
}

QCoro::Task<void> QueryScreen::afterRunnerUpdate() {
    // The run's last results and the list's own counts always show, whatever the pace of the
    // refreshes before.
    m_runRefresh.stop();
    // Makes the refresh below also reread the counters, which it skips during a run without a
    // status filter.
    m_countersWanted = true;
    return refreshShown();
}

QCoro::Task<void> QueryScreen::refreshShown() {
    // Asked while one refresh is under way, it folds into a single refresh after it.
    if (m_refreshing) {
        // The running refresh sees m_refreshAgain when its reload ends and loops once more, so any
        // number of requests meanwhile cost one extra pass.
        m_refreshAgain = true;
        co_return;
    }
    QPointer<QueryScreen> self(this);
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        co_await m_model->reloadCachedPages();
        // If the page was destroyed during the await, no member may be touched.
        if (!self)
            co_return;
        // While a run goes on, its own counts keep the counters and the unfiltered total; a run
        // never changes the selection. Only a status filter's total needs counting meanwhile.
        if (std::exchange(m_countersWanted, false) || m_model->statusFilter())
            co_await refreshCounters();
        if (!self)
            co_return;
    } while (m_refreshAgain);
    m_refreshing = false;
}

void QueryScreen::notify(const QString& text, bool error) {
    NoticeBar::post(this, Notice{text, Notice::kHint, error, {}, {}});
}

void QueryScreen::showCounts() {
    // The counters speak of the whole list, as the run's own counts do; the status filter only
    // narrows the table (and the selection count below it).
    m_controls->setCounts(m_listTotal, m_success, m_failed);
    m_actions->setSelectedCount(m_selectedCount);
    m_actions->setSelectAllState(m_model->selectAllState());
    // The empty label replaces the table when the model's total, which a status filter narrows, is
    // 0.
    m_tableOrEmpty->setCurrentWidget(m_model->total() > 0 ? static_cast<QWidget*>(m_table)
                                                          : m_empty);
}

void QueryScreen::showRunning() {
    m_controls->setRunning(m_runner.isRunning());
}

QCoro::Task<void> QueryScreen::refreshCounters() {
    QPointer<QueryScreen> self(this);
    // The generation is read before the awaits; if it has changed by the end, the counts belong to
    // an older view and are dropped.
    const int generation = m_model->generation();
    const std::optional<int> filter = m_model->statusFilter();
    qint64 total = 0;
    qint64 selected = 0;
    QueryStatistics statistics;
    try {
        statistics = co_await m_store.statistics();
        // With a status filter the table total is a filtered count; without one the list total
        // from the statistics serves and saves a query.
        total = filter ? co_await m_store.count(filter) : statistics.total;
        selected = co_await m_store.countSelected(filter);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || generation != m_model->generation())
        co_return;
    m_model->setTotal(total);
    m_listTotal = statistics.total;
    m_success = statistics.success;
    m_failed = statistics.failed;
    m_selectedCount = selected;
    // False for none selected, true when every row of the total is selected, the mixed state
    // otherwise: 3 of 10 selected gives nullopt, 0 of 0 gives false.
    m_model->setSelectAllState(selected == 0       ? std::optional<bool>(false)
                               : selected == total ? std::optional<bool>(true)
                                                   : std::nullopt);
    showCounts();
}

QCoro::Task<void> QueryScreen::startOrStop() {
    QPointer<QueryScreen> self(this);
    // The same button stops a run that is going on.
    if (m_runner.isRunning()) {
        m_runner.stop();
        showRunning();
        // The view changes before the store is touched: the button shows stopped and the row texts
        // go away at once.
        m_model->clearRowTexts();
        // A failure of stopReset is posted, and the page refreshes either way.
        try {
            co_await m_store.stopReset();
        } catch (const std::exception& error) {
            if (self)
                notify(errorText(error), true);
        }
        if (self)
            co_await afterRunnerUpdate();
        co_return;
    }
    qint64 rows = 0;
    // The list is counted first; a store error ends the click silently, and an empty list only
    // posts a hint.
    try {
        rows = co_await m_store.count();
    } catch (const std::exception&) {
        co_return;
    }
    // Another start may have begun during the count; this one then backs out.
    if (!self || m_runner.isRunning())
        co_return;
    if (rows == 0) {
        notify(QStringLiteral("请先添加域名"));
        co_return;
    }
    // Success and failure show 0 until the run's first progress report brings the list's numbers.
    m_success = 0;
    m_failed = 0;
    m_model->markSelectedPending();
    m_model->clearRowTexts();
    // The settings are read from the control bar on each start; the runner clamps them.
    m_runner.configure(m_controls->concurrency(), m_controls->delayMs(), m_mode,
                       m_controls->retries());
    const QueryScope scope =
        m_controls->onlySelected() ? QueryScope::OnlySelected : QueryScope::All;
    showCounts();
    // The button shows running before start() returns, because start() may first wait for a
    // stopped run to settle.
    m_controls->setRunning(true);
    try {
        // start() returns once the schedulers are launched, or at once when a run or another start
        // is under way; a failed preparation raises and is posted.
        co_await m_runner.start(scope);
    } catch (const std::exception& error) {
        if (self)
            notify(QStringLiteral("查询失败: ") + errorText(error), true);
    }
    // showRunning then shows the runner's real state: stopped again if start failed or found
    // nothing to do.
    if (self)
        showRunning();
}

QCoro::Task<void> QueryScreen::clickRow(int position, bool withShift) {
    QPointer<QueryScreen> self(this);
    // Only a row in the cached pages can be clicked; a click on a row not loaded does nothing.
    const std::optional<QueryRow> row = m_model->cachedRow(position);
    if (!row)
        co_return;
    const int generation = m_model->generation();
    // The previous click is the anchor of a shift range; every click, ranged or not, becomes the
    // new anchor.
    const std::optional<int> anchor = m_lastClickedIndex;
    m_lastClickedIndex = position;
    try {
        if (withShift && anchor) {
            // Positions are ordered, so a shift-click upward works too: anchor 8 and click 3
            // select the range from 3 to 8.
            const int from = std::min(*anchor, position);
            const int to = std::max(*anchor, position);
            // The store selects by position, so it is given the sort column, direction and status
            // filter that place the rows in the table.
            co_await m_store.selectRange(from, to, m_model->sortColumn(), !m_model->sortAscending(),
                                         m_model->statusFilter());
            // If the model's generation moved on meanwhile, from and to may no longer name the
            // same cached rows, so they are not marked.
            if (!self || generation != m_model->generation())
                co_return;
            m_model->markRangeSelected(from, to);
        } else {
            // A single click flips the row in the cache first, so the check shows before the write
            // returns.
            m_model->markSelected(position, !row->selected);
            const QList<qint64> ids{row->id};
            co_await m_store.selectRows(ids, !row->selected);
        }
    } catch (const std::exception&) {
        co_return;
    }
    if (self)
        co_await refreshSelection(generation);
}

QCoro::Task<void> QueryScreen::refreshSelection(int generation) {
    QPointer<QueryScreen> self(this);
    const std::optional<int> filter = m_model->statusFilter();
    qint64 total = 0;
    qint64 selected = 0;
    try {
        total = co_await m_store.count(filter);
        // An empty view needs no selected count; it stays 0 and select-all reads false.
        if (total > 0)
            selected = co_await m_store.countSelected(filter);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || generation != m_model->generation())
        co_return;
    m_selectedCount = selected;
    // The same three states as in refreshCounters, with an empty total giving false too.
    m_model->setSelectAllState(total == 0 || selected == 0 ? std::optional<bool>(false)
                               : selected == total         ? std::optional<bool>(true)
                                                           : std::nullopt);
    showCounts();
}

QCoro::Task<void> QueryScreen::selectAll(bool selected) {
    QPointer<QueryScreen> self(this);
    qint64 count = 0;
    try {
        // The store's selectAll is given no filter, while the count that follows uses the status
        // filter, as the count under the table does.
        co_await m_store.selectAll(selected);
        count = co_await m_store.countSelected(m_model->statusFilter());
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    m_selectedCount = count;
    // The cached rows and the select-all state are set from the request, without rereading pages.
    m_model->setSelectAllState(selected);
    m_model->markAllSelected(selected);
    showCounts();
}

void QueryScreen::onHeaderClicked(int section) {
    if (section == QueryTableModel::SelectColumn) {
        // From none a click selects every row; from all or some it clears them.
        selectAll(m_model->selectAllState() == false);
        return;
    }
    // Sorting moves rows, so the shift anchor is dropped.
    m_lastClickedIndex.reset();
    m_model->sortBySection(section);
}

void QueryScreen::onStatusFilterChanged(std::optional<int> code) {
    // A new filter changes the positions of rows, so the anchor is dropped, the view returns to
    // the top and the counts are redone for the filter.
    m_lastClickedIndex.reset();
    m_model->setStatusFilter(code);
    m_table->scrollToTop();
    refreshCounters();
}

void QueryScreen::openDomainPage(const QString& domain) {
    const QString address = whoisPageUrl(domain);
    // m_openLink returns whether the address could be opened; a refusal posts the address.
    if (!m_openLink(address))
        notify(QStringLiteral("无法打开链接：") + address, true);
}

void QueryScreen::showRowMenu(const QModelIndex& index, const QPoint& globalPos) {
    // The menu opens only on rows loaded into the cache; its actions capture the row and position
    // as they were at that moment.
    const std::optional<QueryRow> row = m_model->cachedRow(index.row());
    if (!row)
        return;
    const int position = index.row();
    const QString cellText = index.data().toString();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("queryRowMenu"));
    // The menu frees itself once closed, and each action is connected with the menu as context, so
    // its slot goes with it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const char* key, const QString& label, auto effect) {
        QAction* action = menu->addAction(label);
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, menu, effect);
    };
    QPointer<QueryScreen> self(this);
    // The cell text is captured when the menu opens, so the clipboard gets what was right-clicked
    // even if the row changes meanwhile.
    add("copy_cell", QStringLiteral("复制当前单元格"), [self, cellText] {
        QGuiApplication::clipboard()->setText(cellText);
        if (self)
            self->notify(QStringLiteral("已复制到剪贴板"));
    });
    add("delete", QStringLiteral("删除该行"), [self, position, row] {
        if (self)
            self->deleteRow(position, row->id, row->domain);
    });
    add("delete_all", QStringLiteral("删除全部域名"), [self] {
        if (self)
            self->deleteAll();
    });
    add("requery", QStringLiteral("重新查询该域名"), [self, position, row] {
        if (self)
            self->requeryRow(position, row->id);
    });
    // These exports pass std::nullopt for selected where the action bar passes true, with the
    // current status filter as regStatus.
    add("export_csv", QStringLiteral("导出全部域名到EXCEL"), [self] {
        if (self)
            self->exportRows(ExportFormat::Csv, self->m_model->statusFilter(), std::nullopt);
    });
    add("export_txt", QStringLiteral("导出全部域名到TXT"), [self] {
        if (self)
            self->exportRows(ExportFormat::Txt, self->m_model->statusFilter(), std::nullopt);
    });
    add("export_txt_unregistered", QStringLiteral("导出未注册域名到TXT"), [self] {
        if (self)
            self->exportUnregistered(std::nullopt);
    });
    menu->popup(globalPos);
}

QCoro::Task<void> QueryScreen::runAction(QueryActionBarView::Action action) {
    // Every action needs a selection; with none selected only a hint is posted.
    if (m_selectedCount == 0) {
        notify(QStringLiteral("可操作域名为空"));
        co_return;
    }
    const std::optional<int> filter = m_model->statusFilter();
    switch (action) {
    case QueryActionBarView::NoAction:
        notify(QStringLiteral("请选择操作"));
        break;
    case QueryActionBarView::ExportCsv:
        co_await exportRows(ExportFormat::Csv, filter, true);
        break;
    case QueryActionBarView::ExportTxt:
        co_await exportRows(ExportFormat::Txt, filter, true);
        break;
    case QueryActionBarView::CopyToWatchList:
        co_await copyToWatchList();
        break;
    case QueryActionBarView::ExportUnregisteredTxt:
        co_await exportUnregistered(true);
        break;
    case QueryActionBarView::DeleteSelected:
        co_await deleteSelected();
        break;
    }
}

QCoro::Task<void> QueryScreen::addNames() {
    QPointer<QueryScreen> self(this);
    const std::optional<QStringList> names = co_await NameListDialog::ask(
        this, {QStringLiteral("addNames"), QStringLiteral("添加域名"), 480, 260});
    if (!self || !names)
        co_return;
    // A name is dropped when the part before its first dot contains a sensitive word.
    QStringList kept;
    for (const QString& name : *names) {
        if (!containsSensitiveWord(QStringView(name).left(name.indexOf(u'.'))))
            kept.append(name);
    }
    // One hint covers any number of dropped names; if none remain nothing is written.
    if (kept.size() < names->size())
        notify(QStringLiteral("字段包含敏感词，系统已自动过滤"));
    if (kept.isEmpty())
        co_return;
    try {
        co_await m_store.addNames(kept);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    // New rows may fall anywhere in the sorted order, so the cached pages are dropped and the
    // counters reread.
    m_model->dropCache();
    co_await refreshCounters();
}

QCoro::Task<void> QueryScreen::deleteAll() {
    QPointer<QueryScreen> self(this);
    if (m_model->total() == 0) {
        notify(QStringLiteral("暂无域名"));
        co_return;
    }
    const bool confirmed = co_await DeleteConfirmDialog::ask(
        this, QStringLiteral("确定删除全部域名？"), QStringLiteral("删除后，该数据将不可恢复。"));
    if (!self || !confirmed)
        co_return;
    // The run is stopped first, so no further rows are claimed while the list is emptied.
    m_runner.stop();
    showRunning();
    m_lastClickedIndex.reset();
    // Cleared before and again after the delete: first so the table empties at once, then to drop
    // whatever a refresh loaded during the await.
    m_model->clearAll();
    try {
        co_await m_store.deleteAll();
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    // The counters are set to 0 directly instead of reread, since the list is now empty.
    m_listTotal = 0;
    m_success = 0;
    m_failed = 0;
    m_selectedCount = 0;
    m_model->clearAll();
    showCounts();
}

QCoro::Task<void> QueryScreen::deleteSelected() {
    QPointer<QueryScreen> self(this);
    if (m_model->total() == 0) {
        notify(QStringLiteral("暂无域名"));
        co_return;
    }
    if (m_selectedCount == 0) {
        notify(QStringLiteral("请选择要删除的域名"));
        co_return;
    }
    const bool confirmed = co_await DeleteConfirmDialog::ask(
        this, QStringLiteral("删除域名"), QStringLiteral("确定删除选中的域名吗？"));
    if (!self || !confirmed)
        co_return;
    qint64 deleted = 0;
    try {
        // The status filter goes along with the delete, as it does with the selection count shown;
        // the number deleted is posted.
        deleted = co_await m_store.deleteSelected(m_model->statusFilter());
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    m_lastClickedIndex.reset();
    m_model->dropCache();
    notify(QStringLiteral("已删除 %1 个域名").arg(deleted));
    co_await refreshCounters();
}

QCoro::Task<void> QueryScreen::deleteRow(int position, qint64 id, QString domain) {
    QPointer<QueryScreen> self(this);
    // The generation is read before the confirm dialog, which can stay open while the table
    // changes.
    const int generation = m_model->generation();
    const bool confirmed = co_await DeleteConfirmDialog::ask(this, QStringLiteral("删除域名"),
                                                             QStringLiteral("确定删除域名 ") +
                                                                 domain + QStringLiteral(" 吗？"));
    if (!self || !confirmed)
        co_return;
    try {
        const QList<qint64> ids{id};
        co_await m_store.deleteIds(ids);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    const std::optional<QueryRow> shown = m_model->cachedRow(position);
    // The row is removed in place only if the view is unchanged and the same id still sits at that
    // position; otherwise the whole cache is dropped, so no deleted row stays shown and no other
    // row vanishes.
    if (generation == m_model->generation() && shown && shown->id == id)
        m_model->removeRowAt(position);
    else
        m_model->dropCache();
    notify(QStringLiteral("已删除 1 个域名"));
    co_await refreshCounters();
}

QCoro::Task<void> QueryScreen::requeryRow(int position, qint64 id) {
    QPointer<QueryScreen> self(this);
    const int generation = m_model->generation();
    // The row is marked at once; the store's requeryRow then gives back the updated row, or none.
    m_model->markRequerying(position);
    std::optional<QueryRow> row;
    try {
        row = co_await m_store.requeryRow(id, m_mode);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    const std::optional<QueryRow> shown = m_model->cachedRow(position);
    if (generation == m_model->generation() && shown && shown->id == id) {
        const std::optional<int> filter = m_model->statusFilter();
        // The new row replaces the old one only if it still passes the status filter: with filter
        // 2, a row now at regStatus 0, or no row at all, leaves the table.
        if (row && (!filter || row->regStatus == *filter))
            m_model->replaceRow(position, *row);
        else
            m_model->removeRowAt(position);
    }
    // The counters are reread even when the view changed meanwhile.
    co_await refreshCounters();
}

QCoro::Task<void> QueryScreen::copyToWatchList() {
    QPointer<QueryScreen> self(this);
    if (m_model->total() == 0) {
        notify(QStringLiteral("暂无域名"));
        co_return;
    }
    if (m_selectedCount == 0) {
        notify(QStringLiteral("请选择要关注的域名"));
        co_return;
    }
    qint64 copied = 0;
    try {
        // Only selected rows are copied, and no status filter is passed here, unlike
        // deleteSelected.
        copied = co_await kelvarn::copyToWatchList(m_store, m_watchList, QueryScope::OnlySelected);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    notify(QStringLiteral("已加入 %1 个关注域名").arg(copied));
    if (m_onWatchListAdded)
        m_onWatchListAdded();
}

QCoro::Task<void> QueryScreen::exportUnregistered(std::optional<bool> selected) {
    QPointer<QueryScreen> self(this);
    qint64 rows = 0;
    try {
        // Rows are counted first, so an empty export posts a hint instead of asking for a path.
        rows = co_await m_store.count(1, selected);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self)
        co_return;
    if (rows == 0) {
        notify(QStringLiteral("可导出域名列表为空"));
        co_return;
    }
    co_await exportRows(ExportFormat::Txt, 1, selected);
}

QCoro::Task<void> QueryScreen::exportRows(ExportFormat format, std::optional<int> regStatus,
                                          std::optional<bool> selected) {
    QPointer<QueryScreen> self(this);
    // A dismissed path dialog gives std::nullopt and ends the export quietly.
    const std::optional<QString> path = co_await m_chooseExportPath(this, format);
    if (!self || !path)
        co_return;
    QString written;
    try {
        // The export reads the workspace database directly with the table's visible columns; the
        // text it returns goes to announceExport.
        written = co_await exportQueryRows(m_workspace.database(), *path, format, regStatus,
                                           selected, m_visibleColumns);
    } catch (const std::exception& error) {
        // Unlike most actions here, an export error is posted.
        if (self)
            notify(QStringLiteral("导出失败: ") + errorText(error), true);
        co_return;
    }
    if (!self)
        co_return;
    announceExport(this, written);
}

} // namespace kelvarn
