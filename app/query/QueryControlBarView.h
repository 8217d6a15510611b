#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvarn {

class NumberStepper;

// The bar above the query table: the three steppers (concurrency, retries, delay), "添加域名" and
// "删除全部域名" on the left; the counters, the run scope and the start/stop button on the right.
// objectNames: "concurrencyStepper", "retriesStepper", "delayStepper", "addNamesButton",
// "deleteAllButton", "totalCount", "successCount", "failedCount", "scopeAll", "scopeSelected",
// "startStopButton".
class QueryControlBarView : public QWidget {
    Q_OBJECT
public:
    explicit QueryControlBarView(QWidget* parent = nullptr);

    int concurrency() const;
    int retries() const;
    int delayMs() const;
    bool onlySelected() const;

    void setCounts(qint64 total, qint64 success, qint64 failed);
    void setRunning(bool running);

Q_SIGNALS:
    void addNamesClicked();
    void deleteAllClicked();
    void startStopClicked();

private:
    NumberStepper* m_concurrency = nullptr;
    NumberStepper* m_retries = nullptr;
    NumberStepper* m_delay = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_success = nullptr;
    QLabel* m_failed = nullptr;
    QRadioButton* m_onlySelected = nullptr;
    QPushButton* m_startStop = nullptr;
};

} // namespace kelvarn
