#pragma once

#include "watchlist/WatchCounts.h"
#include "watchlist/WatchListStore.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;

namespace kelvarn {

class WatchFilterView;
class WatchSummaryView;
class WatchTableModel;
class WatchTableView;
class WorkspaceDatabase;

// The page "关注域名": the counters, the filter bar, the followed names as a table that reads
// its rows a page at a time, and the actions on the selected rows (export, re-query, delete).
// Nothing is kept when the page goes; sequences of lookups that are still running then finish
// their store updates quietly. objectNames of its own: "watchListScreen", "watchEmpty",
// "watchLoading", "watchSelectAll", "watchSelectedCount", "watchAction", "watchActionConfirm",
// "watchProgress", "watchContextMenu"; the parts name theirs.
class WatchListScreen : public QWidget {
    Q_OBJECT
public:
    WatchListScreen(WorkspaceDatabase& workspace, bool openOnExpiring, QWidget* parent = nullptr);
    ~WatchListScreen() override;

    WatchTableModel& model() const { return *m_model; }
    bool isLoading() const { return m_loading; }
    // The summary card the list is filtered by: 0 all, 1 expired, 2 expiring soon.
    int expiryFilter() const { return m_expiryFilter; }

private:
    enum Action { None = 0, ExportCsv = 1, ExportTxt = 2, Requery = 3, Delete = 4 };

    QWidget* buildActionBar();
    WatchFilter currentFilter() const;
    void reload();
    QCoro::Task<void> load();
    QCoro::Task<void> loadPage(int generation, QList<qint64> ids);
    void setLoading(bool loading);
    void showSelection();
    void chooseCard(int card);
    void sortBy(int column);
    void runAction();
    void openMenu(int row, int column, QPoint globalPosition);
    void openWhoisPage(int row);
    QCoro::Task<void> addNames();
    QCoro::Task<void> deleteRow(qint64 id, QString domain);
    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> deleteAfterAsking(QString message, QList<qint64> ids, bool wholeTableWhenAll);
    QCoro::Task<void> exportSelected(bool csv);
    QCoro::Task<void> refreshCounts();

    WatchListStore m_store;
    WatchTableModel* m_model = nullptr;
    WatchSummaryView* m_summary = nullptr;
    WatchFilterView* m_filterBar = nullptr;
    WatchTableView* m_table = nullptr;
    QStackedWidget* m_tableStack = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QLabel* m_selectedCount = nullptr;
    QComboBox* m_action = nullptr;
    QLabel* m_progress = nullptr;

    WatchCounts m_counts;
    int m_activeCard = 0;
    int m_expiryFilter = 0;
    QString m_sortColumn;
    bool m_sortAscending = true;
    bool m_loading = false;
    int m_generation = 0;
};

} // namespace kelvarn
