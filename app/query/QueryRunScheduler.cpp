// The schedulers of a run: one per suffix group (WHOIS mode) or one global scheduler of
// deletion-time batches, the row and batch lookups they launch, and the completion check.

#include "query/FailureSummary.h"
#include "query/QueryRunState.h"
#include "query/RegistryRefusal.h"

#include "lookup/DomainName.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <chrono>

namespace kelvarn::runner {

namespace {

using StatePtr = std::shared_ptr<QueryRunner::State>;

const QString kGlobalGroup = QStringLiteral("global");
constexpr int kMaxDeletionBatchesInFlight = 5;

QCoro::Task<void> pause(int milliseconds) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}

bool isFailedAttempt(const LookupResult& result) {
    return !result.success || !RegStatus::isAnswered(result.regStatus);
}

QString retryPrefix(int attempt, int retries) {
    return QStringLiteral("重试 %1/%2，").arg(attempt).arg(retries);
}

// Writes the results of finished rows and then counts them, tops their groups up and checks for
// the end, as each row would after its own write. Rows that finish while a write is under way
// go into the next write together, so a fast registry costs one commit per batch, not per row.
// Writes the results of finished rows and then counts them, tops their groups up and checks for
// the end, as each row would after its own write. Rows that finish while a write is under way
// go into the next write together, so a fast registry costs one commit per batch, not per row.
// A write that fails ends the run: its rows stay 'running' for the next run to queue again, and
// they no longer count as in flight, so the run can settle.
QCoro::Task<void> writeFinishedRows(StatePtr state) {
    state->writingResults = true;
    const auto writerDone = qScopeGuard([&state] { state->writingResults = false; });
    while (!state->finishedRows.isEmpty()) {
        QList<QueryRunner::State::FinishedRow> rows;
        rows.swap(state->finishedRows);
        QMap<qint64, LookupResult> results;
        for (const auto& row : rows)
            results.insert(row.id, row.result);
        bool written = true;
        try {
            co_await state->store.writeResults(std::move(results));
        } catch (const std::exception& error) {
            written = false;
            failRun(state, QString::fromUtf8(error.what()));
        }

        QList<QueryGroup> toppedUp;
        for (const auto& row : rows) {
            state->inFlight -= 1;
            state->groupLoad[row.group.key] =
                std::max(0, state->groupLoad.value(row.group.key) - 1);
            if (!written)
                continue;
            state->processed += 1;
            state->countFinished(row.result);
            state->reportTick();
            state->reportProgress();
            completionCheck(state);
            const bool listed =
                std::any_of(toppedUp.cbegin(), toppedUp.cend(),
                            [&row](const QueryGroup& g) { return g.key == row.group.key; });
            if (!listed)
                toppedUp.append(row.group);
        }
        if (!written)
            state->reportProgress();
        for (const QueryGroup& group : toppedUp) {
            if (state->running)
                launchDetached(state, scheduleGroup(state, group));
        }
    }
}

QCoro::Task<void> lookupRow(StatePtr state, QueryGroup group, ClaimedRow row) {
    state->reportRowText(row.id, QStringLiteral("正在查询"));
    const int delay = state->delayMs;
    const int retries = state->retries;
    // Once its registry has refused, a row asks in turn with the other rows of that registry,
    // and a refused row queues for a turn again, which waits out the pause the refusals call
    // for. A registry that never refuses never makes a row wait here.
    const std::shared_ptr<RegistryPacer> pacer = state->pacers.value(group.key);
    bool holdsTurn = false;
    const auto turnGivenBack = qScopeGuard([&pacer, &holdsTurn] {
        if (holdsTurn)
            pacer->releaseTurn();
    });
    if (pacer) {
        co_await takeTurn(state, pacer);
        holdsTurn = true;
    }
    if (delay > 0)
        co_await pause(delay);

    LookupResult result;
    for (int attempt = 0;;) {
        if (attempt > 0)
            state->reportRowText(row.id,
                                 retryPrefix(attempt, retries) + QStringLiteral("正在查询"));
        if (pacer)
            co_await awaitQueryTurn(state, pacer);
        const qint64 startedAt = pacingClock();
        if (pacer)
            pacer->queryStarted(startedAt);
        result = co_await state->services.lookupDomain(row.domain);
        const bool refused = pacer && isRegistryRefusal(result);
        if (pacer)
            pacer->queryEnded(startedAt, pacingClock(), refused,
                              QRandomGenerator::global()->generateDouble());
        if (!isFailedAttempt(result))
            break;
        if (++attempt > retries)
            break;
        const QString reason = failureSummary(result);
        if (delay < 1)
            state->reportRowText(row.id, retryPrefix(attempt, retries) + reason);
        else
            state->reportRowText(row.id, retryPrefix(attempt, retries) +
                                             QStringLiteral("等待 %1ms，").arg(delay) + reason);
        if (refused) {
            pacer->releaseTurn();
            holdsTurn = false;
            co_await takeTurn(state, pacer);
            holdsTurn = true;
        }
        if (delay > 0)
            co_await pause(delay);
        if (!state->running)
            break;
    }

    state->reportRowDone(row.id);
    state->finishedRows.append({row.id, std::move(result), std::move(group)});
    if (!state->writingResults)
        launchDetached(state, writeFinishedRows(state));
}

QCoro::Task<void> lookupDeletionBatch(StatePtr state, QList<ClaimedRow> batch) {
    const int delay = state->delayMs;
    const int retries = state->retries;
    if (delay > 0)
        co_await pause(delay);

    QStringList domains;
    for (const ClaimedRow& row : batch)
        domains.append(row.domain);
    QHash<QString, LookupResult> answers;
    for (int attempt = 0;;) {
        answers = co_await state->services.lookupDeletionTimes(domains);
        const bool anyFailed = std::any_of(answers.cbegin(), answers.cend(),
                                           [](const LookupResult& r) { return !r.success; });
        if (!anyFailed)
            break;
        ++attempt;
        if (attempt <= retries && delay > 0)
            co_await pause(delay);
        if (!state->running || attempt > retries)
            break;
    }

    QMap<qint64, LookupResult> results;
    for (const ClaimedRow& row : batch) {
        const QString name = normalizeDomainInput(row.domain);
        LookupResult result = answers.value(name);
        if (!answers.contains(name)) {
            result.suffix = suffixOf(name);
            result.statusText = statusText(RegStatus::Failed);
        }
        results.insert(row.id, result);
    }
    // Counted only once written; a batch whose write fails stays 'running' for the next run.
    QList<LookupResult> written;
    try {
        written = results.values();
        co_await state->store.writeResults(std::move(results));
    } catch (const std::exception& error) {
        written.clear();
        failRun(state, QString::fromUtf8(error.what()));
    }
    state->inFlight -= static_cast<int>(batch.size());
    state->groupLoad[kGlobalGroup] = std::max(0, state->groupLoad.value(kGlobalGroup) - 1);
    for (const LookupResult& result : written)
        state->countFinished(result);
    state->processed += written.size();
    state->reportTick();
    state->reportProgress();
    completionCheck(state);
    if (state->running)
        launchDetached(state, scheduleDeletionBatches(state));
}

// The run has ended by then; a setting that cannot be read only costs the notice.
QCoro::Task<void> notifyCompletion(StatePtr state) {
    try {
        const QString userId = co_await state->services.readSetting(QStringLiteral("user_uid"));
        const QString noticeOn =
            co_await state->services.readSetting(QStringLiteral("wx_notice_open_") + userId);
        if (noticeOn == u"1")
            co_await state->services.sendCompletionNotice();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Completion notice not sent:" << error.what();
    }
}

QCoro::Task<void> failRunOnError(StatePtr state, QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        failRun(state, QString::fromUtf8(error.what()));
    }
}

// How often a start looks again whether a stopped run has settled.
constexpr std::chrono::milliseconds kSettlePoll{10};

} // namespace

void launchDetached(const StatePtr& state, QCoro::Task<void> task) {
    failRunOnError(state, std::move(task));
}

void failRun(const StatePtr& state, const QString& message) {
    qWarning().noquote() << "Query run ended by an error:" << message;
    state->running = false;
    if (!state->failure.isEmpty())
        return;
    state->failure = message;
    state->reportFailure();
}

QCoro::Task<void> awaitSettled(StatePtr state) {
    while (!state->settled())
        co_await QCoro::sleepFor(kSettlePoll);
}

QCoro::Task<void> scheduleGroup(StatePtr state, QueryGroup group) {
    if (state->activeGroups.contains(group.key))
        co_return;
    state->activeGroups.insert(group.key);
    // The key leaves the active set when the scheduler ends, also by an error.
    const auto inactive = qScopeGuard([&state, &group] { state->activeGroups.remove(group.key); });
    while (state->running) {
        const int load = state->groupLoad.value(group.key);
        const std::shared_ptr<RegistryPacer> pacer = state->pacers.value(group.key);
        const int bound = pacer ? std::min(pacer->bound(), state->concurrency) : state->concurrency;
        if (load >= bound)
            break;
        const QList<ClaimedRow> claimed =
            co_await state->store.claim(group.whereClause, group.arguments, bound - load);
        if (claimed.isEmpty()) {
            completionCheck(state);
            break;
        }
        for (const ClaimedRow& row : claimed) {
            state->inFlight += 1;
            state->groupLoad[group.key] += 1;
            launchDetached(state, lookupRow(state, group, row));
        }
        state->reportTick();
        state->reportProgress();
    }
}

QCoro::Task<void> scheduleDeletionBatches(StatePtr state) {
    if (state->activeGroups.contains(kGlobalGroup))
        co_return;
    state->activeGroups.insert(kGlobalGroup);
    const auto inactive = qScopeGuard([&state] { state->activeGroups.remove(kGlobalGroup); });
    while (state->running) {
        if (state->groupLoad.value(kGlobalGroup) >= kMaxDeletionBatchesInFlight)
            break;
        QList<ClaimedRow> batch = co_await state->store.claim(
            QStringLiteral("query_state='pending'"), {}, kDeletionBatchSize);
        if (batch.isEmpty()) {
            completionCheck(state);
            break;
        }
        state->inFlight += static_cast<int>(batch.size());
        state->groupLoad[kGlobalGroup] += 1;
        launchDetached(state, lookupDeletionBatch(state, std::move(batch)));
        state->reportTick();
        state->reportProgress();
    }
}

void completionCheck(const StatePtr& state) {
    if (state->inFlight > 0 || state->processed < state->pendingAtStart)
        return;
    // Only a run that is still going ends here: after a stop, or once the end has been reported,
    // neither finished() nor the notice may follow.
    if (!state->running)
        return;
    state->running = false;
    if (state->callbacks.finished)
        state->callbacks.finished();
    launchDetached(state, notifyCompletion(state));
}

} // namespace kelvarn::runner
