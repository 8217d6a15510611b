#pragma once

#include "query/QueryMode.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kelvarn {

// The bar below the query table: the select-all box with "全选", the selected count, the action
// list with "确定", and the status filter. objectNames: "actionSelectAll", "selectedCount",
// "actionCombo", "actionConfirm", "statusFilterCombo".
class QueryActionBarView : public QWidget {
    Q_OBJECT
public:
    enum Action {
        NoAction,
        ExportCsv,
        ExportTxt,
        CopyToWatchList,
        ExportUnregisteredTxt,
        DeleteSelected
    };

    QueryActionBarView(QueryMode mode, QWidget* parent = nullptr);

    // The box never shows the partial state: it reads unchecked then.
    void setSelectAllState(std::optional<bool> state);
    void setSelectedCount(qint64 count);
    Action action() const;

Q_SIGNALS:
    // The box was clicked: true selects every row, false clears them.
    void selectAllClicked(bool select);
    void actionConfirmed(Action action);
    void statusFilterChanged(std::optional<int> code);

private:
    QCheckBox* m_selectAll = nullptr;
    QLabel* m_selectedCount = nullptr;
    QComboBox* m_actions = nullptr;
    QComboBox* m_statusFilter = nullptr;
};

} // namespace kelvarn
