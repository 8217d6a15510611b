/*
 * Runs the watch-list page: summary cards, the filter bar, a stack switching between the table, an
 * empty hint and a spinner, and an action bar for selected rows. Every change of card, sort or
 * filter goes through load, which bumps m_generation, fetches matching ids, the first page, the
 * counters and the suffix list, and drops its results when a newer load has begun. Later pages
 * arrive through the model's pageNeeded signal and loadPage, tagged with the same generation.
 * Deleting, exporting, re-querying and adding run as coroutines that copy the store and hold a
 * QPointer, checking it after each await because the screen can close meanwhile.
 */
#include "watchlist/WatchListScreen.h"

#include "BuildConfig.h"
#include "files/ExportFormat.h"
#include "files/WatchExport.h"
#include "lookup/DomainName.h"
#include "settings/SensitiveWordFilter.h"
#include "settings/UsageEvents.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/BusySpinner.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NameListDialog.h"
#include "ui/NoticeBar.h"
#include "ui/Theme.h"
#include "watchlist/WatchFilterView.h"
#include "watchlist/WatchLookups.h"
#include "watchlist/WatchSummaryView.h"
#include "watchlist/WatchTableModel.h"
#include "watchlist/WatchTableView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Indexes into m_tableStack, in the order the constructor adds the pages.
enum TablePage { TablePageRows = 0, TablePageEmpty = 1, TablePageLoading = 2 };

void notify(QWidget* context, const QString& text, bool error = false) {
    NoticeBar::post(context, Notice{text, Notice::kHint, error, {}, {}});
}

// Last day of the expiring view: today plus 30 days as yyyy-MM-dd.
QString endOfExpiringView() {
    return QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

WatchListScreen::WatchListScreen(WorkspaceDatabase& workspace, bool openOnExpiring, QWidget* parent)
    : QWidget(parent)
    , m_store(workspace.database()) {
    setObjectName(QStringLiteral("watchListScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The model gets a clock function rather than a fixed time.
    m_model = new WatchTableModel(&QDateTime::currentDateTime, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(12);

    m_summary = new WatchSummaryView(this);
    connect(m_summary, &WatchSummaryView::cardClicked, this, &WatchListScreen::chooseCard);
    connect(m_summary, &WatchSummaryView::addClicked, this, [this] { addNames(); });
    layout->addWidget(m_summary);

    m_filterBar = new WatchFilterView(this);
    connect(m_filterBar, &WatchFilterView::searchRequested, this, &WatchListScreen::reload);
    connect(m_filterBar, &WatchFilterView::keywordEntered, this, &WatchListScreen::reload);
    layout->addWidget(m_filterBar);

    m_tableStack = new QStackedWidget(this);
    m_tableStack->setObjectName(QStringLiteral("watchTableCard"));
    m_table = new WatchTableView(*m_model, m_tableStack);
    m_tableStack->addWidget(m_table);
    auto* empty = new QLabel(QStringLiteral("暂无关注域名"), m_tableStack);
    empty->setObjectName(QStringLiteral("watchEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("role", QStringLiteral("hint"));
    m_tableStack->addWidget(empty);
    auto* loading = new QWidget(m_tableStack);
    loading->setObjectName(QStringLiteral("watchLoading"));
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new BusySpinner(32, Theme::primary, loading), 0, Qt::AlignCenter);
    m_tableStack->addWidget(loading);
    layout->addWidget(m_tableStack, 1);
    layout->addWidget(buildActionBar());

    // A click on a row toggles its check box in the model; domain clicks, menus and sort requests
    // are handled by this screen.
    connect(m_table, &WatchTableView::rowClicked, m_model, &WatchTableModel::toggle);
    connect(m_table, &WatchTableView::domainClicked, this, &WatchListScreen::openWhoisPage);
    connect(m_table, &WatchTableView::cellMenuRequested, this, &WatchListScreen::openMenu);
    connect(m_table, &WatchTableView::sortRequested, this, &WatchListScreen::sortBy);
    connect(m_table->selectAllBox(), &QCheckBox::clicked, this,
            [this] { m_model->setAllSelected(m_model->selectionState() == Qt::Unchecked); });
    connect(m_model, &WatchTableModel::selectionChanged, this, &WatchListScreen::showSelection);
    // The requested page is loaded under the current generation, so it is dropped if a reload
    // starts before it returns.
    connect(m_model, &WatchTableModel::pageNeeded, this,
            [this](int, QList<qint64> ids) { loadPage(m_generation, std::move(ids)); });

    if (openOnExpiring) {
        // Card 2 and expiry filter 2 go together: card numbers are used as ExpiryFilter values,
        // and 2 is Expiring.
        m_activeCard = 2;
        m_expiryFilter = 2;
        m_filterBar->showExpiringUntil(endOfExpiringView());
        m_summary->setActiveCard(2);
    }
    load();
}

WatchListScreen::~WatchListScreen() = default;

QWidget* WatchListScreen::buildActionBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("watchActionBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    m_selectAll = new QCheckBox(QStringLiteral("全选"), bar);
    m_selectAll->setObjectName(QStringLiteral("watchSelectAll"));
    // Unlike the header box, this box selects everything unless every row is already selected, so
    // a partial selection is completed.
    connect(m_selectAll, &QCheckBox::clicked, this,
            [this] { m_model->setAllSelected(m_model->selectionState() != Qt::Checked); });
    m_selectedCount = new QLabel(bar);
    m_selectedCount->setObjectName(QStringLiteral("watchSelectedCount"));
    m_action = new QComboBox(bar);
    m_action->setObjectName(QStringLiteral("watchAction"));
    m_action->addItems({QStringLiteral("请选择"), QStringLiteral("导出选中域名到EXCEL"),
                        QStringLiteral("导出选中域名到TXT"), QStringLiteral("重新查询选中域名"),
                        QStringLiteral("删除选中域名")});
    m_action->setMinimumWidth(180);
    auto* confirm = new QPushButton(QStringLiteral("确定"), bar);
    confirm->setObjectName(QStringLiteral("watchActionConfirm"));
    confirm->setProperty("primary", true);
    connect(confirm, &QPushButton::clicked, this, &WatchListScreen::runAction);
    m_progress = new QLabel(bar);
    m_progress->setObjectName(QStringLiteral("watchProgress"));
    m_progress->setProperty("role", QStringLiteral("hint"));
    layout->addWidget(m_selectAll);
    layout->addWidget(m_selectedCount);
    layout->addStretch(1);
    layout->addWidget(m_progress);
    layout->addWidget(m_action);
    layout->addWidget(confirm);
    showSelection();
    return bar;
}

WatchFilter WatchListScreen::currentFilter() const {
    WatchFilter filter = m_filterBar->filter();
    // The bar supplies dates, keywords, lengths and suffixes; the active card supplies the expiry
    // filter and the screen keeps the sort.
    filter.expiryFilter = static_cast<ExpiryFilter>(m_expiryFilter);
    filter.sortColumn = m_sortColumn;
    filter.sortAscending = m_sortAscending;
    return filter;
}

void WatchListScreen::reload() {
    load();
}

QCoro::Task<void> WatchListScreen::load() {
    QPointer<WatchListScreen> self = this;
    // Each load takes a new generation; results are applied only while it is still the latest.
    const int generation = ++m_generation;
    const WatchFilter filter = currentFilter();
    // The store is copied into the coroutine frame so it stays usable across awaits even if the
    // screen goes away.
    WatchListStore store = m_store;
    setLoading(true);
    // Selection is cleared before the query, so ids selected under the old filter never carry
    // over.
    m_model->setAllSelected(false);
    try {
        QList<qint64> ids = co_await store.queryIds(filter);
        const QList<WatchRow> firstPage =
            co_await store.rowsByIds(ids.mid(0, WatchTableModel::kPageSize));
        const WatchCounts counts = co_await store.counts();
        QStringList suffixes = co_await store.distinctSuffixes();
        // A closed screen or a newer load discards everything fetched here.
        if (!self || generation != self->m_generation)
            co_return;
        self->m_model->reset(std::move(ids), firstPage);
        self->m_counts = counts;
        self->m_summary->setCounts(counts);
        self->m_filterBar->setSuffixesAvailable(std::move(suffixes));
    } catch (const std::exception& error) {
        // A store failure (the workspace closed under the page) ends the load without a notice.
        qDebug() << "Watch list load failed:" << error.what();
    }
    // Reached after success and after a caught failure; only the latest load hides the spinner, so
    // a newer load keeps it showing.
    if (self && generation == self->m_generation)
        self->setLoading(false);
}

QCoro::Task<void> WatchListScreen::loadPage(int generation, QList<qint64> ids) {
    QPointer<WatchListScreen> self = this;
    WatchListStore store = m_store;
    try {
        // rows are applied only if no reload happened since the page was requested.
        const QList<WatchRow> rows = co_await store.rowsByIds(std::move(ids));
        if (self && generation == self->m_generation)
            self->m_model->setPage(rows);
    } catch (const std::exception& error) {
        qDebug() << "Watch list page failed:" << error.what();
    }
}

void WatchListScreen::setLoading(bool loading) {
    m_loading = loading;
    // Spinner while loading, else the empty hint when the model has no rows, else the table.
    m_tableStack->setCurrentIndex(loading                    ? TablePageLoading
                                  : m_model->rowCount() == 0 ? TablePageEmpty
                                                             : TablePageRows);
}

void WatchListScreen::showSelection() {
    const Qt::CheckState state = m_model->selectionState();
    m_table->selectAllBox()->setCheckState(state);
    m_selectAll->setChecked(state == Qt::Checked);
    m_selectedCount->setText(QStringLiteral("已选 ") + QString::number(m_model->selectedCount()) +
                             QStringLiteral(" 个域名"));
}

// Choosing a card clears the filter bar and reloads with that card's expiry filter: 0 none, 1
// expired, 2 expiring.
void WatchListScreen::chooseCard(int card) {
    m_activeCard = card;
    m_expiryFilter = card;
    m_summary->setActiveCard(card);
    m_filterBar->reset();
    load();
}

void WatchListScreen::sortBy(int column) {
    // Column 0 holds the check box, so header column n maps to sortColumns()[n - 1]; a second
    // click on the same column flips to descending, a new column starts ascending.
    const QString& name = WatchTableModel::sortColumns().at(column - 1);
    if (name == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = name;
        m_sortAscending = true;
    }
    m_model->setSortState(m_sortColumn, m_sortAscending);
    load();
}

void WatchListScreen::runAction() {
    // Every action needs at least one selected row.
    if (m_model->selectedCount() == 0) {
        notify(this, QStringLiteral("可操作域名为空"));
        return;
    }
    switch (m_action->currentIndex()) {
    case ExportCsv:
        exportSelected(true);
        return;
    case ExportTxt:
        exportSelected(false);
        return;
    case Requery: {
        QPointer<WatchListScreen> self = this;
        WatchListStore store = m_store;
        // The ids are copied now, so later changes to the selection do not affect this re-query.
        const QList<qint64> ids = m_model->selectedIds();
        notify(this, QStringLiteral("正在重新查询 ") + QString::number(ids.size()) +
                         QStringLiteral(" 个域名..."));
        m_progress->setText(QStringLiteral("重新查询 0/") + QString::number(ids.size()));
        [](QPointer<WatchListScreen> self, WatchListStore store,
           QList<qint64> ids) -> QCoro::Task<void> {
            QList<WatchRow> rows;
            try {
                // Rows are read fresh by id, so the total shown counts only rows still found; a
                // read failure ends the re-query silently.
                rows = co_await store.rowsByIds(ids);
            } catch (const std::exception&) {
                co_return;
            }
            const auto total = QString::number(rows.size());
            // Progress is written only while the screen exists, e.g. "重新查询 3/10".
            auto showProgress = [self, total](int done, const WatchRow&) {
                if (self)
                    self->m_progress->setText(QStringLiteral("重新查询 ") + QString::number(done) +
                                              u'/' + total);
            };
            const bool finished =
                co_await lookUpInTurn(store, rows, WatchRowKey::Id, std::move(showProgress));
            // A re-query that did not finish leaves the progress text as it was and does not
            // reload.
            if (!self || !finished)
                co_return;
            self->m_progress->clear();
            notify(self, QStringLiteral("查询完成"));
            self->load();
        }(self, store, ids);
        return;
    }
    case Delete:
        deleteSelected();
        return;
    default:
        notify(this, QStringLiteral("请选择操作"));
        return;
    }
}

void WatchListScreen::openMenu(int row, int column, QPoint globalPosition) {
    const WatchRow* shown = m_model->rowAt(row);
    if (!shown)
        return;
    // The row is copied because the model's row may be replaced or gone by the time a menu action
    // runs.
    const WatchRow copy = *shown;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("watchContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyCell = menu->addAction(QStringLiteral("复制当前单元格"));
    copyCell->setObjectName(QStringLiteral("watchMenuCopyCell"));
    connect(copyCell, &QAction::triggered, this, [this, copy, column] {
        QGuiApplication::clipboard()->setText(WatchTableModel::valueOf(copy, column));
        notify(this, QStringLiteral("已复制到剪贴板"));
    });
    QAction* copyRow = menu->addAction(QStringLiteral("复制全行 (| 分隔)"));
    copyRow->setObjectName(QStringLiteral("watchMenuCopyRow"));
    connect(copyRow, &QAction::triggered, this, [this, copy] {
        QStringList values;
        // Columns 1 to kValueColumns, skipping the check-box column, joined with "|".
        for (int c = 1; c <= WatchTableModel::kValueColumns; ++c)
            values.append(WatchTableModel::valueOf(copy, c));
        QGuiApplication::clipboard()->setText(values.join(u'|'));
        notify(this, QStringLiteral("全行数据已复制 (| 分隔)"));
    });
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("删除此行"));
    remove->setObjectName(QStringLiteral("watchMenuDelete"));
    connect(remove, &QAction::triggered, this, [this, copy] { deleteRow(copy.id, copy.domain); });
    // The menu deletes itself when closed.
    menu->popup(globalPosition);
}

void WatchListScreen::openWhoisPage(int row) {
    const WatchRow* shown = m_model->rowAt(row);
    if (!shown)
        return;
    // The domain is appended to the configured page address, then the query item f=qv is added.
    QUrl address(QString::fromUtf8(build::urlWhoisPage) + shown->domain);
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("qv"));
    address.setQuery(query);
    if (!QDesktopServices::openUrl(address))
        notify(this, QStringLiteral("无法打开链接：") + address.toString(), true);
}

QCoro::Task<void> WatchListScreen::deleteRow(qint64 id, QString domain) {
    return deleteAfterAsking(QStringLiteral("确定删除域名 ") + domain + QStringLiteral(" 吗？"),
                             {id}, false);
}

QCoro::Task<void> WatchListScreen::deleteSelected() {
    // When every followed row is selected, the whole table is emptied in one statement.
    return deleteAfterAsking(QStringLiteral("确定删除选中的域名吗？"), m_model->selectedIds(),
                             true);
}

QCoro::Task<void> WatchListScreen::deleteAfterAsking(QString message, QList<qint64> ids,
                                                     bool wholeTableWhenAll) {
    QPointer<WatchListScreen> self = this;
    WatchListStore store = m_store;
    const bool yes = co_await DeleteConfirmDialog::ask(this, QStringLiteral("删除域名"), message);
    if (!self || !yes)
        co_return;
    // The whole table is emptied in one statement only when the selection size equals the last
    // known total, e.g. 120 of 120 rows; otherwise only the given ids are deleted.
    const bool everything = wholeTableWhenAll && ids.size() == self->m_counts.total;
    try {
        if (everything)
            co_await store.deleteAll();
        else
            co_await store.deleteByIds(ids);
    } catch (const std::exception& error) {
        // The screen may be gone by the time the store fails, so the notice is posted only while
        // it exists.
        if (self)
            notify(self, QStringLiteral("删除失败: ") + QString::fromUtf8(error.what()), true);
        co_return;
    }
    if (!self)
        co_return;
    notify(self,
           QStringLiteral("已删除 ") + QString::number(ids.size()) + QStringLiteral(" 个域名"));
    // Reloads so the table, selection and counters reflect the deletion.
    self->load();
}

QCoro::Task<void> WatchListScreen::exportSelected(bool csv) {
    QPointer<WatchListScreen> self = this;
    WatchListStore store = m_store;
    const ExportFormat format = csv ? ExportFormat::Csv : ExportFormat::Txt;
    // Suggests a name like "whois_follow_" plus the time stamp and the format's extension.
    FileChoice choice{true,
                      csv ? QStringLiteral("CSV 表格") : QStringLiteral("TXT 域名列表"),
                      {csv ? u"csv"_qs : u"txt"_qs},
                      QStringLiteral("whois_follow_") + exportStamp(QDateTime::currentDateTime()) +
                          u'.' + extensionOf(format),
                      QStringLiteral("保存")};
    // Ids are read before the file dialog, so the export holds what was selected when the action
    // ran.
    const QList<qint64> ids = m_model->selectedIds();
    const std::optional<QString> chosen = co_await chooseFile(this, std::move(choice));
    if (!self || !chosen)
        co_return;
    QString written;
    try {
        // Rows are fetched again by id, so the file holds current values, not what the table last
        // showed.
        const QList<WatchRow> rows = co_await store.rowsByIds(ids);
        written = co_await exportWatchRows(rows, *chosen, format);
    } catch (const std::exception& error) {
        if (self)
            notify(self, QStringLiteral("导出失败: ") + QString::fromUtf8(error.what()), true);
        co_return;
    }
    if (!self)
        co_return;
    announceExport(self, written);
}

// Updates only the counters and cards, without touching the table or the selection.
QCoro::Task<void> WatchListScreen::refreshCounts() {
    QPointer<WatchListScreen> self = this;
    WatchListStore store = m_store;
    try {
        const WatchCounts counts = co_await store.counts();
        if (!self)
            co_return;
        self->m_counts = counts;
        self->m_summary->setCounts(counts);
    } catch (const std::exception& error) {
        qDebug() << "Watch list counts failed:" << error.what();
    }
}

QCoro::Task<void> WatchListScreen::addNames() {
    QPointer<WatchListScreen> self = this;
    WatchListStore store = m_store;
    const std::optional<QStringList> typed = co_await NameListDialog::ask(
        this, {QStringLiteral("watchAdd"), QStringLiteral("添加关注"), 460, 220});
    if (!self || !typed)
        co_return;
    QList<WatchRow> rows;
    bool filtered = false;
    for (const QString& text : *typed) {
        const QString name = normalizeDomainInput(text);
        // Only the name before the first dot is checked; a matching name is skipped and one notice
        // is shown for them all.
        if (containsSensitiveWord(QStringView(name).left(name.indexOf(u'.')))) {
            filtered = true;
            continue;
        }
        WatchRow row;
        row.domain = name;
        row.suffix = suffixOf(name);
        // New rows are stored as "查询中" until their lookup fills in the real fields.
        row.fields.regStatusStr = QStringLiteral("查询中");
        rows.append(row);
    }
    if (filtered)
        notify(this, QStringLiteral("字段包含敏感词，系统已自动过滤"));
    if (rows.isEmpty())
        co_return;

    QList<WatchInsertRow> inserts;
    for (const WatchRow& row : std::as_const(rows))
        inserts.append({row.domain, row.suffix, row.fields});
    try {
        co_await store.addRows(inserts);
    } catch (const std::exception& error) {
        qDebug() << "Adding followed names failed:" << error.what();
        co_return;
    }
    if (!self)
        co_return;
    const QString count = QString::number(rows.size());
    // Resets to the all-rows card and reloads, so the new rows show up.
    self->chooseCard(0);
    notify(self, QStringLiteral("已添加 ") + count + QStringLiteral(" 个关注域名，正在查询..."));
    reportUsageEvent(3, QStringLiteral("导入关注") + count + QStringLiteral("个域名"), 4, 5);

    // Each finished lookup replaces its row in the table by domain name, matching how the rows
    // were keyed for the lookup.
    auto showRow = [self](int, const WatchRow& row) {
        if (self)
            self->m_model->replaceByDomain(row);
    };
    const bool finished =
        co_await lookUpInTurn(store, rows, WatchRowKey::Domain, std::move(showRow));
    if (!self || !finished)
        co_return;
    notify(self, QStringLiteral("关注域名查询完成"));
    // Counters are refreshed after all lookups end, since expiry dates are only known then.
    self->refreshCounts();
    self->m_activeCard = 0;
    self->m_summary->setActiveCard(0);
}

} // namespace kelvarn
