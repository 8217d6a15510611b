/*
 * Builds the action bar under the query table and turns its widget events into signals carrying
 * plain values: the chosen action, a status code or none, and the select-all wish. Which status
 * filter list appears is fixed by the mode given at construction. The select-all box shows only
 * what its owner sets through setSelectAllState.
 */
#include "query/QueryActionBarView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvarn {

namespace {

// One entry of the status filter: its label and the status code it keeps, or no code for "all".
struct FilterChoice {
    const char16_t* label;
    std::optional<int> code;
};

const FilterChoice kWhoisFilters[] = {
    {u"全部状态", std::nullopt},
    {u"待查询", -1},
    {u"已注册", 0},
    {u"未注册", 1},
    {u"保留域名", 4},
    {u"查询受限", 9},
    {u"查询失败", 5},
    {u"审核中", 3},
    {u"无效域名", 8},
    {u"不支持", 7},
};

const FilterChoice kDeleteTimeFilters[] = {
    {u"全部结果", std::nullopt},
    {u"待查询", -1},
    {u"查询成功", 0},
    {u"查询失败", 5},
};

// This order must follow the Action enum. action() casts the combo's current index straight to
// Action, so "请选择" at index 0 is NoAction and index 5 is DeleteSelected.
const char16_t* const kActions[] = {
    u"请选择",
    u"导出选中域名到EXCEL",
    u"导出选中域名到TXT",
    u"导出选中域名到【关注域名】",
    u"导出未注册域名到TXT",
    u"删除选中域名",
};

} // namespace

QueryActionBarView::QueryActionBarView(QueryMode mode, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("queryActionBar"));
    m_selectAll = new QCheckBox(QStringLiteral("全选"), this);
    m_selectAll->setObjectName(QStringLiteral("actionSelectAll"));
    m_selectedCount = new QLabel(this);
    m_selectedCount->setObjectName(QStringLiteral("selectedCount"));
    m_actions = new QComboBox(this);
    m_actions->setObjectName(QStringLiteral("actionCombo"));
    for (const char16_t* label : kActions)
        m_actions->addItem(QString::fromUtf16(label));
    auto* confirm = new QPushButton(QStringLiteral("确定"), this);
    confirm->setObjectName(QStringLiteral("actionConfirm"));
    confirm->setProperty("primary", true);
    m_statusFilter = new QComboBox(this);
    m_statusFilter->setObjectName(QStringLiteral("statusFilterCombo"));
    const auto addFilters = [this](const auto& choices) {
        for (const FilterChoice& choice : choices)
            m_statusFilter->addItem(QString::fromUtf16(choice.label),
                                    choice.code ? QVariant(*choice.code) : QVariant());
    };
    if (mode == QueryMode::DeleteTime)
        addFilters(kDeleteTimeFilters);
    else
        addFilters(kWhoisFilters);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(m_selectAll);
    row->addWidget(m_selectedCount);
    row->addWidget(m_actions);
    row->addWidget(confirm);
    row->addStretch(1);
    row->addWidget(m_statusFilter);

    // The box's own toggling is overruled: the screen sets its state once the store has it.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool checked) {
        // clicked carries the state the box just toggled to. The box is put back at once and only
        // the wish is sent on. Clicking an unchecked box emits selectAllClicked(true) and leaves
        // it unchecked until the owner confirms.
        m_selectAll->setChecked(!checked);
        Q_EMIT selectAllClicked(checked);
    });
    // The action is read when "确定" is clicked. Changing the combo alone emits nothing.
    connect(confirm, &QPushButton::clicked, this, [this] { Q_EMIT actionConfirmed(action()); });
    connect(m_statusFilter, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant code = m_statusFilter->itemData(index);
        Q_EMIT statusFilterChanged(code.isValid() ? std::optional<int>(code.toInt())
                                                  : std::nullopt);
    });
    // Shows "已选 0 个域名" before any count arrives.
    setSelectedCount(0);
}

void QueryActionBarView::setSelectAllState(std::optional<bool> state) {
    // nullopt, the partial state, is shown as unchecked.
    m_selectAll->setChecked(state.value_or(false));
}

void QueryActionBarView::setSelectedCount(qint64 count) {
    m_selectedCount->setText(QStringLiteral("已选 %1 个域名").arg(count));
}

QueryActionBarView::Action QueryActionBarView::action() const {
    return static_cast<Action>(m_actions->currentIndex());
}

} // namespace kelvarn
