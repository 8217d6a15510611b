/*
 * Builds the two-row control bar above the query table. It holds steppers for concurrency, retries
 * and delay, the total, success and failure counters, the add and delete-all buttons, the scope
 * radios and the start/stop button. Getters read the current settings when asked, and button
 * clicks go straight out as signals. The owner updates the display through setCounts and
 * setRunning, and setRunning restyles the start/stop button through dynamic properties.
 */
#include "query/QueryControlBarView.h"

#include "ui/NumberStepper.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/Theme.h"

namespace kelvarn {

namespace {

NumberStepper* stepper(QWidget* parent, const QString& name, const QString& label, int minimum,
                       int maximum, int step, int initial) {
    auto* control = new NumberStepper(label, minimum, maximum, step, parent);
    control->setObjectName(name);
    // The initial value is applied after the stepper is built with its range, so the range is
    // already in place when the value is set.
    control->setValue(initial);
    return control;
}

QLabel* counter(QWidget* parent, const QString& name, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(48);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role, so setting it on the label's own palette
    // colours just this counter.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Every caption shares the name "queryCaption", so captions cannot be found one by one through
    // their objectName.
    label->setObjectName(QStringLiteral("queryCaption"));
    return label;
}

} // namespace

QueryControlBarView::QueryControlBarView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("queryControlBar"));
    // Concurrency runs from 1 to 30 in steps of 1, starting at 5. Retries run from 1 to 30,
    // starting at 15. The delay runs from 0 to 2000 ms in steps of 500, starting at 500.
    m_concurrency = stepper(this, QStringLiteral("concurrencyStepper"), QStringLiteral("同时查询"),
                            1, 30, 1, 5);
    m_retries =
        stepper(this, QStringLiteral("retriesStepper"), QStringLiteral("失败重试"), 1, 30, 1, 15);
    m_delay = stepper(this, QStringLiteral("delayStepper"), QStringLiteral("延迟(ms)"), 0, 2000,
                      500, 500);
    auto* add = new QPushButton(QStringLiteral("添加域名"), this);
    add->setObjectName(QStringLiteral("addNamesButton"));
    auto* deleteAll = new QPushButton(QStringLiteral("删除全部域名"), this);
    deleteAll->setObjectName(QStringLiteral("deleteAllButton"));
    // The "danger" property is set for the style sheet to pick up; it has no behaviour of its own.
    deleteAll->setProperty("danger", true);

    m_total = counter(this, QStringLiteral("totalCount"), Theme::primary);
    m_success = counter(this, QStringLiteral("successCount"), Theme::success);
    m_failed = counter(this, QStringLiteral("failedCount"), Theme::danger);
    auto* all = new QRadioButton(QStringLiteral("全部"), this);
    all->setObjectName(QStringLiteral("scopeAll"));
    all->setChecked(true);
    m_onlySelected = new QRadioButton(QStringLiteral("选中"), this);
    m_onlySelected->setObjectName(QStringLiteral("scopeSelected"));
    // The group makes the two radios exclusive. Only the "选中" button is kept as a member, since
    // "全部" is simply the case where it is not checked.
    auto* scope = new QButtonGroup(this);
    scope->addButton(all);
    scope->addButton(m_onlySelected);
    m_startStop = new QPushButton(this);
    m_startStop->setObjectName(QStringLiteral("startStopButton"));
    m_startStop->setMinimumWidth(96);

    // Left group on the left, right group on the right, in two rows: one row of everything does
    // not fit the work size.
    auto* settings = new QHBoxLayout;
    settings->setSpacing(16);
    for (NumberStepper* control : {m_concurrency, m_retries, m_delay}) {
        // A fixed size policy holds each stepper at its size hint, so the stretch takes all the
        // spare width between the two groups.
        control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        settings->addWidget(control);
    }
    settings->addStretch(1);
    // Each counter is preceded by its caption. The order is total, success, failed.
    for (const auto& [title, count] :
         {std::pair{QStringLiteral("总数"), m_total}, std::pair{QStringLiteral("成功"), m_success},
          std::pair{QStringLiteral("失败"), m_failed}}) {
        settings->addWidget(caption(this, title));
        settings->addWidget(count);
    }
    auto* commands = new QHBoxLayout;
    commands->setSpacing(12);
    commands->addWidget(add);
    commands->addWidget(deleteAll);
    commands->addStretch(1);
    // Puts the "查询:" caption, both scope radios and the start/stop button on the right of the
    // second row, after the stretch.
    for (QWidget* widget : std::initializer_list<QWidget*>{caption(this, QStringLiteral("查询:")),
                                                           all, m_onlySelected, m_startStop})
        commands->addWidget(widget);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(8);
    rows->addLayout(settings);
    rows->addLayout(commands);

    connect(add, &QPushButton::clicked, this, &QueryControlBarView::addNamesClicked);
    connect(deleteAll, &QPushButton::clicked, this, &QueryControlBarView::deleteAllClicked);
    connect(m_startStop, &QPushButton::clicked, this, &QueryControlBarView::startStopClicked);
    // The counters start at "0" and the button reads "开始查询" before the owner reports anything.
    setCounts(0, 0, 0);
    setRunning(false);
}

int QueryControlBarView::concurrency() const {
    return m_concurrency->value();
}
int QueryControlBarView::retries() const {
    return m_retries->value();
}
int QueryControlBarView::delayMs() const {
    return m_delay->value();
}
// false means the "全部" scope is chosen.
bool QueryControlBarView::onlySelected() const {
    return m_onlySelected->isChecked();
}

void QueryControlBarView::setCounts(qint64 total, qint64 success, qint64 failed) {
    m_total->setText(QString::number(total));
    m_success->setText(QString::number(success));
    m_failed->setText(QString::number(failed));
}

void QueryControlBarView::setRunning(bool running) {
    m_startStop->setText(running ? QStringLiteral("停止查询") : QStringLiteral("开始查询"));
    // While idle the button is primary; while running it is marked danger and reads "停止查询".
    m_startStop->setProperty("primary", !running);
    m_startStop->setProperty("danger", running);
    // Changing a dynamic property does not make Qt re-evaluate style-sheet selectors on its own.
    // Unpolishing and polishing again applies the new primary or danger look.
    m_startStop->style()->unpolish(m_startStop);
    m_startStop->style()->polish(m_startStop);
}

} // namespace kelvarn
