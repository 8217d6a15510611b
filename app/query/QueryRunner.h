#pragma once

#include "query/QueryListStore.h"
#include "query/QueryMode.h"
#include "query/QueryScope.h"
#include "query/QueryServices.h"
#include "query/RunnerStats.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace kelvarn {

// Works through the query list: claims pending rows, looks each name up (or, in deletion-time
// mode, asks the backend for whole batches), retries failures with the chosen delay, writes every
// result back and reports its counts through the callbacks. Rows are scheduled in groups by
// suffix, each with its own bound of lookups in flight. Everything runs on the event-loop thread;
// lookups still in flight when the runner is destroyed finish and are written, silently.
class QueryRunner {
public:
    struct Callbacks {
        std::function<void(const RunnerStats&)> progress;
        std::function<void(qint64 rowId, const QString& text)> rowText;
        std::function<void(qint64 rowId)> rowDone;
        std::function<void()> tick;
        std::function<void()> finished; // only when a run ends by itself, not after stop
        // When a run ends because the query list could not be read or written.
        std::function<void(const QString& message)> failed;
    };

    QueryRunner(QueryListStore store, QueryServices services);
    ~QueryRunner();
    QueryRunner(const QueryRunner&) = delete;
    QueryRunner& operator=(const QueryRunner&) = delete;

    void setCallbacks(Callbacks callbacks);
    // Clamped: concurrency 1…100 (per group), delay 0…2000 ms, retries 0…30.
    void configure(int concurrency, int delayMs, QueryMode mode, int retries);

    // Prepares the run and launches its schedulers; returns while the run goes on. A run stopped
    // a moment ago first lets its lookups finish and be written, so that no row is looked up
    // twice at once. Raises when the query list cannot be read; the runner is then idle.
    QCoro::Task<void> start(QueryScope scope);
    // Claims no more rows; lookups in flight finish and are written.
    void stop();

    bool isRunning() const;
    // Nothing of any run is left under way: no lookup, claim or result write.
    bool isSettled() const;
    // The error that ended the last run early, or the empty text.
    QString failure() const;
    RunnerStats stats() const;
    qint64 processed() const;
    qint64 pendingAtStart() const;
    int concurrency() const;
    int delayMs() const;
    int retries() const;
    QueryMode mode() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace kelvarn
