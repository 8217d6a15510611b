#pragma once

#include "watchlist/WatchRow.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

namespace kelvarn {

// The watch list as the table shows it: the ids of every matching row in list order, and the
// rows themselves read a page at a time as the view reaches them (pageNeeded asks for a page,
// setPage hands it in). Column 0 is the row's check box, columns 1–10 the ten values. Selection
// is held by id and lasts until the next reset.
class WatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr int kValueColumns = 10;
    enum Role { ExpiredRole = Qt::UserRole + 1 };

    using Clock = std::function<QDateTime()>;
    explicit WatchTableModel(Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    // The follow_domains column behind each value column, in the header's order.
    static const QStringList& sortColumns();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new list: the ids in order and the rows read so far (any pages); selection cleared.
    void reset(QList<qint64> ids, const QList<WatchRow>& rows);
    void setPage(const QList<WatchRow>& rows);
    // Puts a re-read row in place of the shown row with the same domain, keeping its selection.
    void replaceByDomain(const WatchRow& row);
    void setSortState(const QString& column, bool ascending);

    const QList<qint64>& ids() const { return m_ids; }
    const WatchRow* rowAt(int row) const;
    void toggle(int row);
    void setAllSelected(bool selected);
    int selectedCount() const { return static_cast<int>(m_selected.size()); }
    // The selected ids in list order.
    QList<qint64> selectedIds() const;
    Qt::CheckState selectionState() const;

    // The value of a value column (1–10) of a row; the texts the copy actions use.
    static QString valueOf(const WatchRow& row, int column);
    static bool isExpired(const WatchRow& row, const QDateTime& now);

Q_SIGNALS:
    // The view reached rows of a page not read yet (each page asked once per list).
    void pageNeeded(int page, QList<qint64> ids);
    void selectionChanged();

private:
    void requestPageOf(int row) const;

    Clock m_clock;
    QList<qint64> m_ids;
    QHash<qint64, int> m_rowOfId;
    QHash<qint64, WatchRow> m_rows;
    QSet<qint64> m_selected;
    mutable QSet<int> m_requestedPages;
    QString m_sortColumn;
    bool m_sortAscending = true;
};

} // namespace kelvarn
