/*
 * A table model that holds every matching id from the start but full rows only for pages that have
 * been fetched. data on a row not yet present emits pageNeeded once for its page with that page's
 * ids, and the owner answers through setPage. Column 0 is a checkbox backed by a set of selected
 * ids that survives page loads, and columns 1 to kValueColumns show the row's texts. reset
 * installs a new id list with any rows already known, and every selection change emits
 * selectionChanged so the owner can update its counts.
 */
#include "watchlist/WatchTableModel.h"

namespace kelvarn {

namespace {

// Header texts for columns 1 onward; they must match valueOf and sortColumns entry by entry.
const QStringList& headerLabels() {
    static const QStringList labels{QStringLiteral("域名"),     QStringLiteral("域名后缀"),
                                    QStringLiteral("注册状态"), QStringLiteral("注册日期"),
                                    QStringLiteral("过期日期"), QStringLiteral("注册商"),
                                    QStringLiteral("注册者"),   QStringLiteral("域名状态"),
                                    QStringLiteral("邮箱"),     QStringLiteral("DNS服务器")};
    return labels;
}

} // namespace

WatchTableModel::WatchTableModel(Clock clock, QObject* parent)
    : QAbstractTableModel(parent)
    , m_clock(std::move(clock)) {}

// Database column names for table columns 1 onward, at index column − 1 as headerData reads them;
// domain_status comes before email here, unlike the storage order.
const QStringList& WatchTableModel::sortColumns() {
    static const QStringList columns{
        QStringLiteral("domain"),         QStringLiteral("suffix"),
        QStringLiteral("reg_status_str"), QStringLiteral("reg_date"),
        QStringLiteral("exp_date"),       QStringLiteral("registrar"),
        QStringLiteral("registrant"),     QStringLiteral("domain_status"),
        QStringLiteral("email"),          QStringLiteral("name_servers")};
    return columns;
}

// Counts every known id, fetched or not, so the view can scroll over rows whose data has not
// arrived yet.
int WatchTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

int WatchTableModel::columnCount(const QModelIndex& parent) const {
    // One checkbox column followed by the value columns.
    return parent.isValid() ? 0 : kValueColumns + 1;
}

// Follows the header order rather than the member order of WatchFields, so column 8 is the domain
// status and 10 the name servers; column 0 and anything beyond 10 give an empty string.
QString WatchTableModel::valueOf(const WatchRow& row, int column) {
    const WatchFields& f = row.fields;
    switch (column) {
    case 1:
        return row.domain;
    case 2:
        return row.suffix;
    case 3:
        return f.regStatusStr;
    case 4:
        return f.regDate;
    case 5:
        return f.expDate;
    case 6:
        return f.registrar;
    case 7:
        return f.registrant;
    case 8:
        return f.domainStatus;
    case 9:
        return f.email;
    case 10:
        return f.nameServers;
    default:
        return {};
    }
}

// Dates come normalised (yyyy-MM-dd, or with HH:mm); one without a time counts from midnight.
bool WatchTableModel::isExpired(const WatchRow& row, const QDateTime& now) {
    const QString& text = row.fields.expDate;
    if (text.isEmpty())
        return false;
    // The form with a time is tried first; a bare date then parses as ISO at midnight, so it
    // counts as expired for the whole of its own day, and a text that parses neither way never
    // counts as expired.
    QDateTime expiry = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!expiry.isValid())
        expiry = QDateTime::fromString(text, Qt::ISODate);
    return expiry.isValid() && expiry < now;
}

QVariant WatchTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const WatchRow* row = rowAt(index.row());
    // A row whose page has not arrived shows nothing and asks for that page; setPage later
    // repaints it.
    if (!row) {
        requestPageOf(index.row());
        return {};
    }
    // The checkbox state comes from the id set, not from WatchRow::selected.
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return m_selected.contains(row->id) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return valueOf(*row, index.column());
    // Uses the model's clock on every read, so the marking follows the time without a reload.
    case ExpiredRole:
        return isExpired(*row, m_clock());
    default:
        return {};
    }
}

QVariant WatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Every value column gets a mark: ⇅ when the list is not sorted by it, otherwise ↑ or ↓ for
    // the direction; column 0 has no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 1 ||
        section > kValueColumns)
        return {};
    const QString& column = sortColumns().at(section - 1);
    const QString mark = column != m_sortColumn ? QStringLiteral(" ⇅")
                         : m_sortAscending      ? QStringLiteral(" ↑")
                                                : QStringLiteral(" ↓");
    return headerLabels().at(section - 1) + mark;
}

Qt::ItemFlags WatchTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No cell is selectable or user-checkable, so the selection changes only through toggle and
    // setAllSelected.
    return Qt::ItemIsEnabled;
}

// Replaces the ids and the rows already fetched and clears the selection; rows whose id is not in
// the list are stored but never shown.
void WatchTableModel::reset(QList<qint64> ids, const QList<WatchRow>& rows) {
    beginResetModel();
    m_ids = std::move(ids);
    m_rowOfId.clear();
    m_rowOfId.reserve(m_ids.size());
    for (qsizetype i = 0; i < m_ids.size(); ++i)
        m_rowOfId.insert(m_ids.at(i), static_cast<int>(i));
    m_rows.clear();
    for (const WatchRow& row : rows)
        m_rows.insert(row.id, row);
    m_selected.clear();
    m_requestedPages.clear();
    // A page counts as requested only when its first id already has a row, so a page whose first
    // row is missing is asked for again even if later rows of it are known.
    for (qsizetype start = 0; start < m_ids.size(); start += kPageSize) {
        if (m_rows.contains(m_ids.at(start)))
            m_requestedPages.insert(static_cast<int>(start / kPageSize));
    }
    endResetModel();
    Q_EMIT selectionChanged();
}

void WatchTableModel::setPage(const QList<WatchRow>& rows) {
    // Rows whose id is no longer listed, such as those of a page that arrives after a reset to
    // other ids, are ignored; one dataChanged then covers the lowest to the highest position
    // touched, and none is emitted when nothing matched.
    int first = rowCount();
    int last = -1;
    for (const WatchRow& row : rows) {
        const auto position = m_rowOfId.constFind(row.id);
        if (position == m_rowOfId.cend())
            continue;
        m_rows.insert(row.id, row);
        first = std::min(first, *position);
        last = std::max(last, *position);
    }
    if (last >= first)
        Q_EMIT dataChanged(index(first, 0), index(last, kValueColumns));
}

// Exact text match on the domain among fetched rows only; the first match is replaced and keeps
// its id, and rows not fetched are left alone.
void WatchTableModel::replaceByDomain(const WatchRow& row) {
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->domain != row.domain)
            continue;
        const qint64 id = it.key();
        WatchRow replacement = row;
        replacement.id = id; // the shown row keeps its place and its selection
        *it = std::move(replacement);
        const int position = m_rowOfId.value(id);
        Q_EMIT dataChanged(index(position, 0), index(position, kValueColumns));
        return;
    }
}

// Only the header marks change; the rows are not reordered here.
void WatchTableModel::setSortState(const QString& column, bool ascending) {
    m_sortColumn = column;
    m_sortAscending = ascending;
    Q_EMIT headerDataChanged(Qt::Horizontal, 1, kValueColumns);
}

// Null both for a position out of range and for a row whose page has not arrived.
const WatchRow* WatchTableModel::rowAt(int row) const {
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    const auto found = m_rows.constFind(m_ids.at(row));
    return found == m_rows.cend() ? nullptr : &*found;
}

void WatchTableModel::toggle(int row) {
    if (row < 0 || row >= m_ids.size())
        return;
    const qint64 id = m_ids.at(row);
    // remove returns false when the id was not selected, and only then is it inserted, so each
    // call flips it.
    if (!m_selected.remove(id))
        m_selected.insert(id);
    Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    Q_EMIT selectionChanged();
}

void WatchTableModel::setAllSelected(bool selected) {
    // Selecting all takes every listed id, including rows not fetched yet.
    if (selected)
        m_selected = QSet<qint64>(m_ids.cbegin(), m_ids.cend());
    else
        m_selected.clear();
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    Q_EMIT selectionChanged();
}

QList<qint64> WatchTableModel::selectedIds() const {
    QList<qint64> ids;
    ids.reserve(m_selected.size());
    // Walks m_ids so the ids come back in display order, not in the set's order.
    for (const qint64 id : m_ids) {
        if (m_selected.contains(id))
            ids.append(id);
    }
    return ids;
}

Qt::CheckState WatchTableModel::selectionState() const {
    if (m_selected.isEmpty())
        return Qt::Unchecked;
    // The set only ever holds listed ids, so equal sizes mean every row is selected; any smaller
    // nonzero count is partial.
    return m_selected.size() == m_ids.size() ? Qt::Checked : Qt::PartiallyChecked;
}

void WatchTableModel::requestPageOf(int row) const {
    const int page = row / kPageSize;
    // Each page is asked for at most once until the next reset, because it is marked before the
    // signal goes out; if no answer comes, its rows stay blank until then, and mid clips the last
    // page to the ids that remain.
    if (m_requestedPages.contains(page))
        return;
    m_requestedPages.insert(page);
    const qsizetype start = static_cast<qsizetype>(page) * kPageSize;
    // Emitting from a const read is how a lazily filled model asks; the list itself is unchanged.
    auto* self = const_cast<WatchTableModel*>(this);
    Q_EMIT self->pageNeeded(page, m_ids.mid(start, kPageSize));
}

} // namespace kelvarn
