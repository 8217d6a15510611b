#pragma once

#include "files/ExportFormat.h"
#include "query/QueryActionBarView.h"
#include "query/QueryListStore.h"
#include "query/QueryMode.h"
#include "watchlist/WatchListStore.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace kelvarn {

class QueryControlBarView;
class QueryRunner;
class QueryTableModel;
class QueryTableView;
class WorkspaceDatabase;

// "域名查询": the whole query list as a lazily paged table, the run's controls and counters, and
// the commands on the rows (adding, deleting, re-querying one row, copying into the watch list,
// exporting). The mode ("whois" or "deleteTime") is fixed for the life of the screen.
// objectName "queryScreen"; the empty table's text is "queryEmpty", the row menu "queryRowMenu"
// with one action per entry named by its key (copy_cell, delete, delete_all, requery, export_csv,
// export_txt, export_txt_unregistered).
class QueryScreen : public QWidget {
    Q_OBJECT
public:
    // Asks where an export goes; nothing when the user cancelled.
    using ExportPathChooser =
        std::function<QCoro::Task<std::optional<QString>>(QWidget* parent, ExportFormat format)>;
    // Opens an address in the browser; false when it cannot be opened.
    using LinkOpener = std::function<bool(const QString& address)>;

    QueryScreen(WorkspaceDatabase& workspace, QueryRunner& runner, QStringList visibleColumns,
                QString mode, std::function<void()> onWatchListAdded, QWidget* parent = nullptr);
    ~QueryScreen() override;

    // The page is left: the run stops and the runner stops calling into this screen, at once,
    // before the next page (which may be another query screen) takes the runner over.
    void leave();

    QueryTableModel* tableModel() const { return m_model; }
    void setExportPathChooser(ExportPathChooser chooser) {
        m_chooseExportPath = std::move(chooser);
    }
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

    // Counts of the whole table and of the selection within the status filter, as last read.
    qint64 listTotal() const { return m_listTotal; }
    qint64 successCount() const { return m_success; }
    qint64 failedCount() const { return m_failed; }
    qint64 selectedCount() const { return m_selectedCount; }

    // Reads the counters again and shows them.
    QCoro::Task<void> refreshCounters();

private:
    void installRunnerCallbacks();
    bool m_left = false;
    void showCounts();
    void showRunning();
    void notify(const QString& text, bool error = false);
    void onHeaderClicked(int section);
    void onStatusFilterChanged(std::optional<int> code);
    void openDomainPage(const QString& domain);
    void showRowMenu(const QModelIndex& index, const QPoint& globalPos);

    QCoro::Task<void> startOrStop();
    QCoro::Task<void> clickRow(int position, bool withShift);
    QCoro::Task<void> refreshSelection(int generation);
    QCoro::Task<void> selectAll(bool selected);
    QCoro::Task<void> afterRunnerUpdate();
    QCoro::Task<void> refreshShown();
    void refreshWhileRunning();
    QCoro::Task<void> runAction(QueryActionBarView::Action action);
    QCoro::Task<void> addNames();
    QCoro::Task<void> deleteAll();
    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> deleteRow(int position, qint64 id, QString domain);
    QCoro::Task<void> requeryRow(int position, qint64 id);
    QCoro::Task<void> copyToWatchList();
    QCoro::Task<void> exportRows(ExportFormat format, std::optional<int> regStatus,
                                 std::optional<bool> selected);
    QCoro::Task<void> exportUnregistered(std::optional<bool> selected);

    WorkspaceDatabase& m_workspace;
    QueryRunner& m_runner;
    QueryListStore m_store;
    WatchListStore m_watchList;
    QueryMode m_mode;
    QStringList m_visibleColumns;
    std::function<void()> m_onWatchListAdded;
    ExportPathChooser m_chooseExportPath;
    LinkOpener m_openLink;

    QueryTableModel* m_model = nullptr;
    QueryControlBarView* m_controls = nullptr;
    QueryTableView* m_table = nullptr;
    QueryActionBarView* m_actions = nullptr;
    QStackedWidget* m_tableOrEmpty = nullptr;
    QLabel* m_empty = nullptr;

    qint64 m_listTotal = 0;
    qint64 m_success = 0;
    qint64 m_failed = 0;
    qint64 m_selectedCount = 0;
    std::optional<int> m_lastClickedIndex;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_countersWanted = false;
    QTimer m_runRefresh;
    QTimer m_countsShow;
};

} // namespace kelvarn
