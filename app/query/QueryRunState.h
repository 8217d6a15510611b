#pragma once

// The state of a QueryRunner, shared with the coroutines of its run so that lookups still in
// flight stay valid when the runner itself goes away.

#include "query/QueryGroup.h"
#include "query/QueryRunner.h"
#include "query/RegistryPacer.h"

#include <QHash>
#include <QSet>

namespace kelvarn {

// Names per deletion-time request of a run.
constexpr int kDeletionBatchSize = 200;

struct QueryRunner::State {
    State(QueryListStore store, QueryServices services)
        : store(std::move(store))
        , services(std::move(services)) {}

    QueryListStore store;
    QueryServices services;
    Callbacks callbacks;

    int concurrency = 5;
    int retries = 1;
    int delayMs = 0;
    QueryMode mode = QueryMode::Whois;

    bool running = false;
    // A start waiting for a stopped run to settle; a stop while it waits cancels it.
    bool starting = false;
    quint64 stops = 0;
    // Why the last run ended without finishing: the database could not be read or written.
    QString failure;
    qint64 total = 0;
    qint64 pendingAtStart = 0;
    qint64 processed = 0;
    qint64 success = 0;
    qint64 failed = 0;
    int inFlight = 0;
    int groups = 0;
    QHash<QString, int> groupLoad;
    QSet<QString> activeGroups;
    // WHOIS mode: the groups of the run and the pacing of their registry servers, by group key;
    // groups whose suffixes one server answers share its pacer.
    QList<QueryGroup> runGroups;
    QHash<QString, std::shared_ptr<RegistryPacer>> pacers;

    // Looked-up rows waiting for their result to be written (WHOIS mode).
    struct FinishedRow {
        qint64 id = 0;
        LookupResult result;
        QueryGroup group;
    };
    QList<FinishedRow> finishedRows;
    bool writingResults = false;

    RunnerStats stats() const;
    // No lookup, claim or result write of any run is under way.
    bool settled() const { return inFlight == 0 && activeGroups.isEmpty() && !writingResults; }
    void reportProgress() const;
    void reportTick() const;
    void reportRowText(qint64 rowId, const QString& text) const;
    void reportRowDone(qint64 rowId) const;
    void reportFailure() const;
    void countFinished(const LookupResult& result);
};

// The coroutines of a run. Each takes the state by shared pointer and is launched detached.
namespace runner {
QCoro::Task<void> scheduleGroup(std::shared_ptr<QueryRunner::State> state, QueryGroup group);
QCoro::Task<void> scheduleDeletionBatches(std::shared_ptr<QueryRunner::State> state);
void completionCheck(const std::shared_ptr<QueryRunner::State>& state);
// Ends the run because its rows could not be read or written; the results committed so far stay.
void failRun(const std::shared_ptr<QueryRunner::State>& state, const QString& message);
// Runs a step of a run to its end without anyone waiting for it; a step that raises ends the run
// with its error, as nobody is left to receive it.
void launchDetached(const std::shared_ptr<QueryRunner::State>& state, QCoro::Task<void> task);
// Returns once the lookups, claims and writes of earlier runs have all ended.
QCoro::Task<void> awaitSettled(std::shared_ptr<QueryRunner::State> state);

// Milliseconds of the steady clock the pacers of a run go by.
qint64 pacingClock();
// One pacer per registry server (the WHOIS server of a group's first suffix, else the group
// itself), keyed by group key, each starting at the run's concurrency.
QHash<QString, std::shared_ptr<RegistryPacer>> pacersFor(const QList<QueryGroup>& groups,
                                                         int concurrency, int delayMs);
// Return when the pacer lets a row take a turn (and take it), or lets the next query of its
// registry start (the caller then tells the pacer it started); at once when the run has been
// stopped, so that a stopped row makes its last attempt without waiting out a ban.
QCoro::Task<void> takeTurn(std::shared_ptr<QueryRunner::State> state,
                           std::shared_ptr<RegistryPacer> pacer);
QCoro::Task<void> awaitQueryTurn(std::shared_ptr<QueryRunner::State> state,
                                 std::shared_ptr<RegistryPacer> pacer);
} // namespace runner

} // namespace kelvarn
