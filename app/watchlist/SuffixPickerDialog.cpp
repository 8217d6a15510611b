/*
 * Builds a dialog of suffix check boxes in a four-column scrolling grid, with a tristate "全部" box
 * above it, and runs it as a coroutine. Each item's toggle calls showAllState, which sets "全部"
 * from the count that ticked returns. A click on "全部" ticks or unticks every item. ask returns the
 * ticked suffixes on accept and nothing otherwise. When nothing is offered, only the empty message
 * and the buttons are shown, and neither "全部" nor any item box exists.
 */
#include "watchlist/SuffixPickerDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

constexpr int kColumns = 4;

} // namespace

SuffixPickerDialog::SuffixPickerDialog(QWidget* parent, const QStringList& offered,
                                       const QStringList& chosen)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("suffixPickerDialog"), 460);
    frame.title->setText(QStringLiteral("选择后缀"));
    frame.message->setObjectName(QStringLiteral("suffixPickerEmpty"));
    frame.message->setText(QStringLiteral("暂无可选后缀"));
    frame.message->setVisible(offered.isEmpty());

    // m_all is created only here, and showAllState runs only when it exists.
    if (!offered.isEmpty()) {
        m_all = new QCheckBox(QStringLiteral("全部"), this);
        m_all->setObjectName(QStringLiteral("suffixPickerAll"));
        // The box only shows the state; a click decides by what is ticked now.
        m_all->setTristate(true);
        connect(m_all, &QCheckBox::clicked, this, [this] {
            // If 3 of 5 boxes are ticked, every box gets ticked. If all 5 are ticked, every box
            // gets unticked.
            const bool tickAll = ticked().size() != m_items.size();
            for (QCheckBox* item : std::as_const(m_items))
                item->setChecked(tickAll);
            // A click cycles the box's own state even when no item changes, so the box is set back
            // from the items here.
            showAllState();
        });
        auto* items = new QWidget(this);
        auto* grid = new QGridLayout(items);
        grid->setContentsMargins(0, 0, 0, 0);
        for (const QString& suffix : offered) {
            auto* item = new QCheckBox(suffix, items);
            item->setObjectName(QStringLiteral("suffixPickerItem"));
            // Chosen suffixes that are not offered have no box and are dropped from the result.
            item->setChecked(chosen.contains(suffix));
            connect(item, &QCheckBox::toggled, this, &SuffixPickerDialog::showAllState);
            const auto position = static_cast<int>(m_items.size());
            // Fills row by row: the sixth suffix, at position 5, lands in row 1, column 1.
            grid->addWidget(item, position / kColumns, position % kColumns);
            m_items.append(item);
        }
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(items);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Beyond 260 px the grid scrolls, and the dialog stops growing.
        scroll->setMaximumHeight(260);
        const int at = frame.body->indexOf(frame.message) + 1;
        frame.body->insertWidget(at, m_all);
        frame.body->insertWidget(at + 1, scroll);
        // Sets the first state of "全部" from the initially chosen suffixes.
        showAllState();
    }

    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("suffixPickerCancel"));
    auto* confirm = DialogFrame::addButton(frame, *this, QStringLiteral("确定"),
                                           QStringLiteral("suffixPickerConfirm"), "primary");
    confirm->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList SuffixPickerDialog::ticked() const {
    QStringList suffixes;
    // The result follows box order, which is offered order.
    for (const QCheckBox* item : m_items) {
        if (item->isChecked())
            suffixes.append(item->text());
    }
    return suffixes;
}

void SuffixPickerDialog::showAllState() {
    const qsizetype count = ticked().size();
    // With 0 ticked the box is unchecked, with all ticked it is checked, and anything between is
    // partial.
    m_all->setCheckState(count == 0                ? Qt::Unchecked
                         : count == m_items.size() ? Qt::Checked
                                                   : Qt::PartiallyChecked);
}

QCoro::Task<std::optional<QStringList>>
SuffixPickerDialog::ask(QWidget* parent, QStringList offered, QStringList chosen) {
    QPointer<SuffixPickerDialog> dialog = new SuffixPickerDialog(parent, offered, chosen);
    std::optional<QStringList> result;
    // The ticked boxes are read on accept, while the dialog still exists.
    connect(dialog, &QDialog::accepted, dialog, [&result, dialog] { result = dialog->ticked(); });
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // Cancel, closing, or an empty code all give nothing.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return result;
}

} // namespace kelvarn
