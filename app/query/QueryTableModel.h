#pragma once

#include "query/QueryColumns.h"
#include "query/QueryListStore.h"

#include <QAbstractTableModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <optional>

namespace kelvarn {

// The query list as a table of `total` rows read lazily, 200 at a time, under the current status
// filter and sort. Rows the view asks for and that are not cached read "加载中..." while their
// page loads. Every load carries the generation it started in and is dropped when the view was
// invalidated meanwhile (sort, filter, delete all). Only a bounded number of pages stays cached:
// the least recently drawn ones are dropped and load again when they come back into view.
// The runner's per-row texts live beside the rows and are drawn without touching the store.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SelectColumn, DomainColumn, SuffixColumn, StatusColumn, FirstOptionalColumn };
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        RegStatusRole,
        ProgressRole, // true when the cell shows the runner's text for the row
        LoadingRole,  // true while the row is not loaded
    };
    static constexpr int kPageSize = QueryListStore::kPageSize;
    static constexpr int kMaxCachedPages = 12;

    QueryTableModel(QueryListStore store, QStringList visibleColumns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<QueryColumn>& optionalColumns() const { return m_columns; }
    qint64 total() const { return m_total; }
    int generation() const { return m_generation; }
    std::optional<int> statusFilter() const { return m_statusFilter; }
    const QString& sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    // The table column sorted by, if any.
    std::optional<int> sortedSection() const;
    std::optional<QueryRow> cachedRow(int position) const;
    int cachedPageCount() const { return static_cast<int>(m_pageUse.size()); }

    // The header's select-all box: true, false or partial (none).
    void setSelectAllState(std::optional<bool> state);
    std::optional<bool> selectAllState() const { return m_selectAllState; }

    // Changes that invalidate what is shown: the cache empties and pages load again.
    void sortBySection(int section);
    void setStatusFilter(std::optional<int> code);
    // After every row was deleted: nothing is left to show, nothing in flight counts.
    void clearAll();
    // Forgets the cached rows (rows were added or deleted somewhere in the order).
    void dropCache();
    void setTotal(qint64 total);

    // The runner's live text of a row.
    void setRowText(qint64 rowId, const QString& text);
    void clearRowText(qint64 rowId);
    void clearRowTexts();

    // Shown changes of cached rows, mirroring what the caller wrote to the store.
    void markSelected(int position, bool selected);
    void markRangeSelected(int from, int to);
    void markAllSelected(bool selected);
    void markSelectedPending();
    void markRequerying(int position);
    void replaceRow(int position, const QueryRow& row);
    void removeRowAt(int position);

    // Forgets the cached pages outside the rows from first to last, which are read again when
    // they come into view; a run's refreshes then re-read only what is shown.
    void keepOnlyPagesOf(int first, int last);

    // Loads every cached page again, one after the other; asked during a reload, once more after
    // it.
    QCoro::Task<void> reloadCachedPages();

Q_SIGNALS:
    void loadFailed(const QString& message);

private:
    void invalidate();
    void requestPage(int page) const;
    void loadWantedPages();
    QCoro::Task<void> loadPage(int page);
    void storePage(int page, const QList<QueryRow>& rows);
    void evictPages();
    void forgetRowsOfPage(int page);
    void dropPositionsFrom(qint64 first);
    void emitRowsChanged(int from, int to);
    void scheduleProgressRepaint();
    QString cellText(const QueryRow& row, int column) const;
    bool showsProgress(const QueryRow& row, int column) const;

    QueryListStore m_store;
    QList<QueryColumn> m_columns;
    qint64 m_total = 0;
    int m_generation = 0;
    std::optional<int> m_statusFilter;
    QString m_sortColumn;
    bool m_sortAscending = true;
    std::optional<bool> m_selectAllState = false;
    bool m_reloading = false;
    bool m_reloadAgain = false;

    QHash<qint64, QueryRow> m_rows;
    QHash<qint64, QString> m_progressText;
    // Pages held, by when they were last drawn; the oldest go first once too many are held.
    mutable QHash<int, quint64> m_pageUse;
    mutable quint64 m_useClock = 0;
    mutable QSet<int> m_loadingPages;
    mutable QSet<int> m_wantedPages;
    // Pages whose last load failed wait for the next reload or invalidation, so that a broken
    // database is not asked again on every repaint.
    QSet<int> m_failedPages;
    QTimer m_progressRepaint;
};

} // namespace kelvarn
