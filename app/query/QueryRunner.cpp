/*
 * Implements QueryRunner on a shared State whose report methods forward to whichever callbacks are
 * set, each of them optional. start() waits for earlier runs to settle, prepares the list and then
 * hands the work to the detached schedulers in runner. stop() and the destructor only clear
 * running and count a stop, which ends claiming and cancels a start still waiting.
 */
#include "query/QueryRunner.h"

#include "query/QueryRunState.h"

#include <QScopeGuard>

#include <algorithm>

namespace kelvarn {

void QueryRunner::State::reportProgress() const {
    if (callbacks.progress)
        callbacks.progress(stats());
}

void QueryRunner::State::reportTick() const {
    if (callbacks.tick)
        callbacks.tick();
}

void QueryRunner::State::reportRowText(qint64 rowId, const QString& text) const {
    if (callbacks.rowText)
        callbacks.rowText(rowId, text);
}

void QueryRunner::State::reportRowDone(qint64 rowId) const {
    if (callbacks.rowDone)
        callbacks.rowDone(rowId);
}

void QueryRunner::State::reportFailure() const {
    if (callbacks.failed)
        callbacks.failed(failure);
}

RunnerStats QueryRunner::State::stats() const {
    // pacing lists only groups that have a pacer, in the order of runGroups, and every pauseLeft
    // is measured against one clock reading.
    RunnerStats stats{total, success, failed, inFlight, groups, {}};
    const qint64 now = runner::pacingClock();
    for (const QueryGroup& group : runGroups) {
        if (const auto pacer = pacers.value(group.key))
            stats.pacing.append({group.label, pacer->bound(), pacer->refusals(),
                                 pacer->pauseLeft(now), pacer->pace()});
    }
    return stats;
}

void QueryRunner::State::countFinished(const LookupResult& result) {
    // A lookup that failed, or one that answered RegStatus::Failed, counts as failed; every other
    // result counts as a success.
    if (!result.success || result.regStatus == RegStatus::Failed)
        failed += 1;
    else
        success += 1;
}

QueryRunner::QueryRunner(QueryListStore store, QueryServices services)
    : state_(std::make_shared<State>(std::move(store), std::move(services))) {}

QueryRunner::~QueryRunner() {
    // Lookups in flight still finish and are written, but nobody is left to hear about them.
    state_->running = false;
    // stops is raised too, so a start() still waiting in awaitSettled returns without starting.
    state_->stops += 1;
    state_->callbacks = {};
}

void QueryRunner::setCallbacks(Callbacks callbacks) {
    state_->callbacks = std::move(callbacks);
}

void QueryRunner::configure(int concurrency, int delayMs, QueryMode mode, int retries) {
    // Out-of-range values go to the nearest bound: concurrency 0 becomes 1, a delay of 5000
    // becomes 2000.
    state_->concurrency = std::clamp(concurrency, 1, 100);
    state_->delayMs = std::clamp(delayMs, 0, 2000);
    state_->retries = std::clamp(retries, 0, 30);
    state_->mode = mode;
}

QCoro::Task<void> QueryRunner::start(QueryScope scope) {
    const std::shared_ptr<State> state = state_;
    if (state->running || state->starting)
        co_return;
    state->starting = true;
    // starting stays set until this coroutine returns by any path, which turns away a second start
    // meanwhile.
    const auto notStarting = qScopeGuard([&state] { state->starting = false; });
    // Rows of a stopped run still being looked up are 'running'; preparing now would queue them
    // again, and their ends would count towards the new run.
    const quint64 stopsBefore = state->stops;
    co_await runner::awaitSettled(state);
    // A stop or a destruction during the wait has raised stops; this start is then dropped.
    if (state->stops != stopsBefore)
        co_return;

    state->running = true;
    state->failure.clear();
    QList<QueryGroup> groups;
    try {
        state->pendingAtStart = co_await state->store.prepareRun(scope);
        const QueryStatistics statistics = co_await state->store.statistics();
        state->total = statistics.total;
        state->success = statistics.success;
        state->failed = statistics.failed;
        // processed counts only this run's finished rows, while success and failed start from the
        // counts of the whole list.
        state->processed = 0;
        state->groupLoad.clear();
        state->runGroups.clear();
        state->pacers.clear();
        if (state->mode == QueryMode::Whois) {
            QStringList pendingSuffixes = co_await state->store.pendingSuffixes();
            groups = buildQueryGroups(std::move(pendingSuffixes));
        }
    } catch (...) {
        state->running = false;
        throw;
    }

    if (state->mode == QueryMode::DeleteTime) {
        // One group per batch, rounded up: 450 pending rows at 200 per batch give 3.
        state->groups =
            static_cast<int>((state->pendingAtStart + kDeletionBatchSize - 1) / kDeletionBatchSize);
        state->reportProgress();
        runner::launchDetached(state, runner::scheduleDeletionBatches(state));
        co_return;
    }

    state->groups = static_cast<int>(groups.size());
    state->pacers = runner::pacersFor(groups, state->concurrency, state->delayMs);
    state->runGroups = groups;
    state->reportProgress();
    // Nothing is pending in any suffix: no scheduler would ever reach completionCheck, so the run
    // ends here and reports finished itself.
    if (groups.isEmpty()) {
        state->running = false;
        if (state->callbacks.finished)
            state->callbacks.finished();
        co_return;
    }
    for (const QueryGroup& group : groups) {
        // Each group's load starts at 0 before its scheduler claims rows.
        state->groupLoad.insert(group.key, 0);
        runner::launchDetached(state, runner::scheduleGroup(state, group));
    }
}

void QueryRunner::stop() {
    state_->running = false;
    state_->stops += 1;
}

bool QueryRunner::isRunning() const {
    return state_->running;
}
bool QueryRunner::isSettled() const {
    return state_->settled();
}
QString QueryRunner::failure() const {
    return state_->failure;
}
RunnerStats QueryRunner::stats() const {
    return state_->stats();
}
qint64 QueryRunner::processed() const {
    return state_->processed;
}
qint64 QueryRunner::pendingAtStart() const {
    return state_->pendingAtStart;
}
int QueryRunner::concurrency() const {
    return state_->concurrency;
}
int QueryRunner::delayMs() const {
    return state_->delayMs;
}
int QueryRunner::retries() const {
    return state_->retries;
}
QueryMode QueryRunner::mode() const {
    return state_->mode;
}

} // namespace kelvarn
