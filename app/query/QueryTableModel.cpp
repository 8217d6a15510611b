/*
 * Serves the query list to a view as a table that is read lazily. Rows sit in a hash keyed by
 * position and are filled a page at a time from the store when data() misses; each miss is queued,
 * so all the pages one paint asks for load together after it. Every load remembers m_generation
 * and discards its result if invalidate() raised it meanwhile, so a sort, filter or clear never
 * shows rows of the old order. m_pageUse stamps each page with a rising clock when it is drawn,
 * and evictPages drops the lowest stamps beyond kMaxCachedPages. The mark and replace methods only
 * patch cached rows to match what the caller already wrote to the store, and the runner's texts
 * are kept per row id, apart from the cache.
 */
#include "query/QueryTableModel.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace kelvarn {

namespace {

// Optional columns start right after the fixed ones, so a section minus kFixedColumns indexes
// m_columns.
constexpr int kFixedColumns = QueryTableModel::FirstOptionalColumn;
// The runner's texts change many times a second; the view is told at most this often.
constexpr int kProgressRepaintMs = 100;

const QString kLoading = QStringLiteral("加载中...");

// Integer division: with a page size of 200, position 450 falls in page 2, which holds positions
// 400 to 599.
int pageOf(qint64 position) {
    return static_cast<int>(position / QueryTableModel::kPageSize);
}

} // namespace

QueryTableModel::QueryTableModel(QueryListStore store, QStringList visibleColumns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(std::move(store))
    , m_columns(queryOptionalColumns(visibleColumns)) {
    // Single-shot, so a burst of texts gives one repaint per interval; the whole row range is
    // repainted because the texts may belong to any row.
    m_progressRepaint.setSingleShot(true);
    m_progressRepaint.setInterval(kProgressRepaintMs);
    connect(&m_progressRepaint, &QTimer::timeout, this, [this] {
        if (m_total > 0)
            emitRowsChanged(0, static_cast<int>(m_total) - 1);
    });
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_total);
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFixedColumns + static_cast<int>(m_columns.size());
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // The select column's header shows only a check box, and an empty m_selectAllState means
    // partially checked.
    if (section == SelectColumn)
        return role == Qt::CheckStateRole
                   ? QVariant(m_selectAllState ? (*m_selectAllState ? Qt::Checked : Qt::Unchecked)
                                               : Qt::PartiallyChecked)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DomainColumn:
        return QStringLiteral("域名");
    case SuffixColumn:
        return QStringLiteral("后缀");
    case StatusColumn:
        return QStringLiteral("状态");
    default:
        return m_columns.at(section - kFixedColumns).header;
    }
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // On a miss the row's page is asked for, unless it is already loading or its last load failed;
    // meanwhile the row reports itself as loading, and only the domain cell shows the loading
    // text.
    const qint64 position = index.row();
    const auto found = m_rows.constFind(position);
    if (found == m_rows.constEnd()) {
        const int page = pageOf(position);
        if (!m_loadingPages.contains(page) && !m_failedPages.contains(page))
            requestPage(page);
        if (role == LoadingRole)
            return true;
        if (role == Qt::DisplayRole && index.column() == DomainColumn)
            return kLoading;
        return {};
    }
    // A hit stamps the page as just drawn, which keeps it from eviction; these members are mutable
    // because data() is const.
    m_pageUse[pageOf(position)] = ++m_useClock;
    const QueryRow& row = *found;
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return column == SelectColumn ? QVariant() : QVariant(cellText(row, column));
    case Qt::CheckStateRole:
        return column == SelectColumn ? QVariant(row.selected ? Qt::Checked : Qt::Unchecked)
                                      : QVariant();
    case RowIdRole:
        return row.id;
    case RegStatusRole:
        return row.regStatus;
    case ProgressRole:
        return showsProgress(row, column);
    case LoadingRole:
        return false;
    default:
        return {};
    }
}

bool QueryTableModel::showsProgress(const QueryRow& row, int column) const {
    if (!m_progressText.contains(row.id))
        return false;
    // Without optional columns the status cell carries the runner's text.
    return m_columns.isEmpty() ? column == StatusColumn : column >= kFixedColumns;
}

QString QueryTableModel::cellText(const QueryRow& row, int column) const {
    // When the runner's text is shown in this cell, it takes the place of the stored value.
    if (showsProgress(row, column))
        return m_progressText.value(row.id);
    switch (column) {
    case DomainColumn:
        return row.domain;
    case SuffixColumn:
        return row.suffix;
    case StatusColumn:
        return row.statusText;
    default:
        return queryRowField(row, m_columns.at(column - kFixedColumns).key);
    }
}

// Maps the sort column's name back to a section. No sort, or a sort on an optional column that is
// not visible, gives none.
std::optional<int> QueryTableModel::sortedSection() const {
    if (m_sortColumn.isEmpty())
        return std::nullopt;
    if (m_sortColumn == u"domain")
        return DomainColumn;
    if (m_sortColumn == u"suffix")
        return SuffixColumn;
    if (m_sortColumn == u"reg_status")
        return StatusColumn;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).sqlColumn == m_sortColumn)
            return kFixedColumns + i;
    }
    return std::nullopt;
}

std::optional<QueryRow> QueryTableModel::cachedRow(int position) const {
    const auto found = m_rows.constFind(position);
    if (found == m_rows.constEnd())
        return std::nullopt;
    return *found;
}

void QueryTableModel::setSelectAllState(std::optional<bool> state) {
    // An unchanged state emits nothing, so repeated updates do not repaint the header.
    if (state == m_selectAllState)
        return;
    m_selectAllState = state;
    Q_EMIT headerDataChanged(Qt::Horizontal, SelectColumn, SelectColumn);
}

void QueryTableModel::sortBySection(int section) {
    QString column;
    switch (section) {
    case DomainColumn:
        column = QStringLiteral("domain");
        break;
    case SuffixColumn:
        column = QStringLiteral("suffix");
        break;
    case StatusColumn:
        column = QStringLiteral("reg_status");
        break;
    default:
        // Sections outside the table are ignored.
        if (section < kFixedColumns || section >= columnCount())
            return;
        column = m_columns.at(section - kFixedColumns).sqlColumn;
    }
    // Clicking the sorted column again flips the direction, and a new column starts ascending:
    // domain ascending, then a click on domain gives descending, then a click on suffix gives
    // suffix ascending.
    if (column == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    // A full reset, because every cached position belongs to the old order; the header is told as
    // well, so its sort indicator follows.
    beginResetModel();
    invalidate();
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryTableModel::setStatusFilter(std::optional<int> code) {
    beginResetModel();
    invalidate();
    // The filter is set inside the reset and the row count falls to zero, so rows of the new
    // filter appear only once setTotal is called; the select-all box goes back to unchecked.
    m_statusFilter = code;
    m_total = 0;
    m_selectAllState = false;
    endResetModel();
}

void QueryTableModel::clearAll() {
    beginResetModel();
    invalidate();
    m_total = 0;
    // Unlike a filter change, clearing also drops the runner's texts.
    m_progressText.clear();
    endResetModel();
}

void QueryTableModel::dropCache() {
    // Unlike invalidate, this keeps the generation and the pages in flight, so loads already
    // running still land. Failed pages are forgotten, so they are asked for again on the next
    // paint.
    m_rows.clear();
    m_pageUse.clear();
    m_failedPages.clear();
    if (m_total > 0)
        emitRowsChanged(0, static_cast<int>(m_total) - 1);
}

void QueryTableModel::invalidate() {
    // Raising the generation makes every load and reload under way discard its result.
    ++m_generation;
    m_rows.clear();
    m_pageUse.clear();
    m_loadingPages.clear();
    m_wantedPages.clear();
    m_failedPages.clear();
    // A reload under way stops at its next generation check; a new one may start at once.
    m_reloading = false;
    m_reloadAgain = false;
}

void QueryTableModel::setTotal(qint64 total) {
    // A negative total counts as zero. Growing announces rows appended at the end. Shrinking
    // announces the removed tail and drops cached rows past the new end: going from 650 to 600
    // removes positions 600 to 649.
    total = std::max<qint64>(0, total);
    if (total > m_total) {
        beginInsertRows({}, static_cast<int>(m_total), static_cast<int>(total) - 1);
        m_total = total;
        endInsertRows();
    } else if (total < m_total) {
        beginRemoveRows({}, static_cast<int>(total), static_cast<int>(m_total) - 1);
        m_total = total;
        dropPositionsFrom(total);
        endRemoveRows();
    }
}

void QueryTableModel::dropPositionsFrom(qint64 first) {
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() >= first)
            it = m_rows.erase(it);
        else
            ++it;
    }
}

void QueryTableModel::setRowText(qint64 rowId, const QString& text) {
    m_progressText.insert(rowId, text);
    scheduleProgressRepaint();
}

void QueryTableModel::scheduleProgressRepaint() {
    // Started once and left to run: restarting it on every text would hold the repaint back for
    // as long as texts keep coming, which in a fast run is the whole run.
    if (!m_progressRepaint.isActive())
        m_progressRepaint.start();
}

void QueryTableModel::clearRowText(qint64 rowId) {
    // A row that had no text schedules no repaint.
    if (m_progressText.remove(rowId) > 0)
        scheduleProgressRepaint();
}

void QueryTableModel::clearRowTexts() {
    if (m_progressText.isEmpty())
        return;
    m_progressText.clear();
    scheduleProgressRepaint();
}

void QueryTableModel::markSelected(int position, bool selected) {
    // Only cached rows are patched; an uncached row reads its state from the store when its page
    // loads.
    const auto found = m_rows.find(position);
    if (found == m_rows.end())
        return;
    found->selected = selected;
    emitRowsChanged(position, position);
}

void QueryTableModel::markRangeSelected(int from, int to) {
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it.key() >= from && it.key() <= to)
            it->selected = true;
    }
    // Only cached rows in the range change, and the change notice is capped at the last row.
    emitRowsChanged(from, std::min(to, static_cast<int>(m_total) - 1));
}

void QueryTableModel::markAllSelected(bool selected) {
    for (QueryRow& row : m_rows)
        row.selected = selected;
    if (m_total > 0)
        emitRowsChanged(0, static_cast<int>(m_total) - 1);
}

void QueryTableModel::markSelectedPending() {
    for (QueryRow& row : m_rows) {
        if (row.selected && row.regStatus < 0) {
            row.statusText = QStringLiteral("待查询");
            row.regStatus = -1;
        }
    }
    if (m_total > 0)
        emitRowsChanged(0, static_cast<int>(m_total) - 1);
}

void QueryTableModel::markRequerying(int position) {
    const auto found = m_rows.find(position);
    if (found == m_rows.end())
        return;
    found->statusText = QStringLiteral("查询中");
    found->regStatus = -1;
    emitRowsChanged(position, position);
}

void QueryTableModel::replaceRow(int position, const QueryRow& row) {
    // Positions outside the table are ignored, and the raw reply is dropped as in storePage.
    if (position < 0 || position >= m_total)
        return;
    QueryRow kept = row;
    kept.raw.clear();
    m_rows.insert(position, kept);
    emitRowsChanged(position, position);
}

void QueryTableModel::removeRowAt(int position) {
    if (position < 0 || position >= m_total)
        return;
    beginRemoveRows({}, position, position);
    // Cached rows after the removed position move up one, so keys keep matching positions in the
    // shortened order: rows at 5 and 7, with 6 removed, become 5 and 6.
    QHash<qint64, QueryRow> moved;
    moved.reserve(m_rows.size());
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.key() < position)
            moved.insert(it.key(), *it);
        else if (it.key() > position)
            moved.insert(it.key() - 1, *it);
    }
    m_rows = std::move(moved);
    --m_total;
    endRemoveRows();
}

void QueryTableModel::emitRowsChanged(int from, int to) {
    // Empty ranges are skipped, among them the 0 to -1 range of an empty table.
    if (from > to || to < 0)
        return;
    Q_EMIT dataChanged(index(from, 0), index(to, columnCount() - 1));
}

void QueryTableModel::requestPage(int page) const {
    // Asked while the view paints: the loads start once the paint is over, all in one go.
    auto* self = const_cast<QueryTableModel*>(this);
    // Only the first request of a batch queues loadWantedPages; later requests just join the set.
    // Marking the page as loading stops further paints from asking for it again.
    if (m_wantedPages.isEmpty())
        QMetaObject::invokeMethod(self, &QueryTableModel::loadWantedPages, Qt::QueuedConnection);
    m_wantedPages.insert(page);
    m_loadingPages.insert(page);
}

void QueryTableModel::loadWantedPages() {
    // A page that is no longer marked as loading was dropped by invalidate after it was asked for,
    // so it is skipped.
    const QSet<int> pages = std::exchange(m_wantedPages, {});
    for (int page : pages) {
        if (m_loadingPages.contains(page))
            loadPage(page);
    }
}

QCoro::Task<void> QueryTableModel::loadPage(int page) {
    QPointer<QueryTableModel> self(this);
    // The generation and a guarded pointer are taken before suspending. After resuming, a
    // destroyed model or a newer generation means the result belongs to nothing shown.
    const int generation = m_generation;
    QList<QueryRow> rows;
    try {
        rows = co_await m_store.page(qint64(page) * kPageSize, m_sortColumn, !m_sortAscending,
                                     m_statusFilter);
    } catch (const std::exception& error) {
        if (!self || generation != m_generation)
            co_return;
        m_loadingPages.remove(page);
        // data() does not ask for a failed page again until a reload or an invalidation clears
        // m_failedPages.
        m_failedPages.insert(page);
        Q_EMIT loadFailed(QString::fromUtf8(error.what()));
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    storePage(page, rows);
    m_loadingPages.remove(page);
}

void QueryTableModel::storePage(int page, const QList<QueryRow>& rows) {
    const qint64 first = qint64(page) * kPageSize;
    // The page's positions are cleared first, so rows beyond a short page do not linger from an
    // older read.
    for (qint64 position = first; position < first + kPageSize; ++position)
        m_rows.remove(position);
    for (int k = 0; k < rows.size(); ++k) {
        QueryRow row = rows.at(k);
        // The raw reply (up to 4,000 characters) is never drawn; holding it would multiply the
        // cache's size for nothing.
        row.raw.clear();
        m_rows.insert(first + k, std::move(row));
    }
    m_pageUse[page] = ++m_useClock;
    // A short page before the end means the list shrank. With pages of 200, page 3 starts at 600;
    // if it returns 50 rows while the total is 700, the total becomes 650.
    if (rows.size() < kPageSize && first + rows.size() < m_total)
        setTotal(first + rows.size());
    // The notice covers the whole page, capped at the last row.
    emitRowsChanged(static_cast<int>(first),
                    static_cast<int>(std::min(first + kPageSize, m_total)) - 1);
    evictPages();
}

void QueryTableModel::forgetRowsOfPage(int page) {
    const qint64 first = qint64(page) * kPageSize;
    for (qint64 position = first; position < first + kPageSize; ++position)
        m_rows.remove(position);
}

void QueryTableModel::evictPages() {
    while (m_pageUse.size() > kMaxCachedPages) {
        // The page with the smallest use stamp is the one drawn least recently.
        const auto oldest = std::min_element(m_pageUse.cbegin(), m_pageUse.cend());
        forgetRowsOfPage(oldest.key());
        m_pageUse.erase(oldest);
    }
}

void QueryTableModel::keepOnlyPagesOf(int first, int last) {
    // Row bounds become page bounds, and a last below first counts as first: with pages of 200,
    // rows 350 to 900 keep pages 1 to 4.
    const int firstPage = std::max(first, 0) / kPageSize;
    const int lastPage = std::max(last, first) / kPageSize;
    for (auto page = m_pageUse.begin(); page != m_pageUse.end();) {
        if (page.key() >= firstPage && page.key() <= lastPage) {
            ++page;
            continue;
        }
        forgetRowsOfPage(page.key());
        page = m_pageUse.erase(page);
    }
}

QCoro::Task<void> QueryTableModel::reloadCachedPages() {
    // With nothing cached there is nothing to refresh.
    if (m_pageUse.isEmpty())
        co_return;
    // A reload asked for while one is under way runs once more after it: skipping it would leave
    // the last results of a run unshown when the run ends during a reload.
    if (m_reloading) {
        m_reloadAgain = true;
        co_return;
    }
    QPointer<QueryTableModel> self(this);
    m_reloading = true;
    const int generation = m_generation;
    // Each pass re-reads the cached pages in ascending order. A store failure ends the pass, but a
    // reload asked for meanwhile still repeats it.
    do {
        m_reloadAgain = false;
        m_failedPages.clear();
        QList<int> pages = m_pageUse.keys();
        std::sort(pages.begin(), pages.end());
        for (int page : pages) {
            if (generation != m_generation)
                break;
            QList<QueryRow> rows;
            try {
                rows = co_await m_store.page(qint64(page) * kPageSize, m_sortColumn,
                                             !m_sortAscending, m_statusFilter);
            } catch (const std::exception& error) {
                if (self && generation == m_generation)
                    Q_EMIT loadFailed(QString::fromUtf8(error.what()));
                break;
            }
            if (!self || generation != m_generation)
                co_return;
            // A page dropped from the cache meanwhile is not brought back unasked.
            if (m_pageUse.contains(page))
                storePage(page, rows);
        }
    } while (self && generation == m_generation && m_reloadAgain);
    // If the generation changed, invalidate has already cleared m_reloading and a newer reload may
    // own the flag, so it is left alone.
    if (self && generation == m_generation)
        m_reloading = false;
}

} // namespace kelvarn
