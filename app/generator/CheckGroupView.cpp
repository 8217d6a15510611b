/*
 * Lays out one check box per choice in a three-column grid under an all box, with m_boxes
 * index-aligned to m_choices. A user click on any box refreshes the all box and emits
 * changedByUser. setCheckedValues changes boxes under signal blockers and emits nothing.
 */
#include "generator/CheckGroupView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelvarn {

namespace {
constexpr int kColumns = 3;
}

CheckGroupView::CheckGroupView(const QString& objectPrefix, QList<CheckChoice> choices,
                               QWidget* parent)
    : QWidget(parent)
    , m_choices(std::move(choices))
    , m_all(new QCheckBox(QStringLiteral("全选"), this)) {
    m_all->setObjectName(objectPrefix + QStringLiteral("All"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_all);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        auto* box = new QCheckBox(m_choices[i].label, this);
        box->setObjectName(objectPrefix + u'_' + m_choices[i].value);
        // Row and column come from the index: the fifth choice (i = 4) lands in row 1, column 1.
        grid->addWidget(box, int(i / kColumns), int(i % kColumns));
        connect(box, &QCheckBox::clicked, this, [this] {
            refreshAllBox();
            Q_EMIT changedByUser();
        });
        m_boxes.append(box);
    }
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnStretch(column, 1);
    layout->addLayout(grid);
    // Clicking a tri-state box would cycle through the mixed state; the rule decides instead.
    connect(m_all, &QCheckBox::clicked, this, [this] {
        toggleAll();
        Q_EMIT changedByUser();
    });
    refreshAllBox();
}

QStringList CheckGroupView::checkedValues() const {
    QStringList values;
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->isChecked())
            values.append(m_choices[i].value);
    }
    return values;
}

void CheckGroupView::setCheckedValues(const QStringList& values) {
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        const QSignalBlocker blocker(m_boxes[i]);
        m_boxes[i]->setChecked(values.contains(m_choices[i].value));
    }
    refreshAllBox();
}

void CheckGroupView::refreshAllBox() {
    const qsizetype ticked = checkedValues().size();
    const QSignalBlocker blocker(m_all);
    // Example: with 2 of 5 ticked, the box becomes tristate and shows partial; with 0 or 5 ticked,
    // tristate is off and it shows plain unchecked or checked.
    m_all->setTristate(ticked > 0 && ticked < m_boxes.size());
    m_all->setCheckState(ticked == 0                ? Qt::Unchecked
                         : ticked == m_boxes.size() ? Qt::Checked
                                                    : Qt::PartiallyChecked);
}

void CheckGroupView::toggleAll() {
    // With no choices allTicked is false, and the all box stays unchecked. With 3 of 5 ticked a
    // click ticks all five; with 5 of 5 it clears them.
    const bool allTicked = !m_boxes.isEmpty() && checkedValues().size() == m_boxes.size();
    for (QCheckBox* box : std::as_const(m_boxes)) {
        const QSignalBlocker blocker(box);
        box->setChecked(!allTicked);
    }
    refreshAllBox();
}

} // namespace kelvarn
