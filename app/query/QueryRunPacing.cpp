// How a run paces its suffix groups: one RegistryPacer per registry server, and the waits of a
// row for its turn and of a query for its moment.

#include "query/QueryRunState.h"

#include "lookup/LookupTables.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace kelvarn::runner {

qint64 pacingClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// How often a row waiting for a turn, or for a probe of its registry to end, looks again.
constexpr qint64 kTurnPollMs = 10;

// Waits while the pacer does not allow a step; waitLeft says how long at least, 0 when what
// holds the step back (a turn, a probe) ends at no time it knows.
QCoro::Task<void> waitUntil(std::shared_ptr<QueryRunner::State> state,
                            std::shared_ptr<RegistryPacer> pacer,
                            bool (RegistryPacer::*allows)(qint64) const,
                            qint64 (RegistryPacer::*waitLeft)(qint64) const) {
    while (state->running && !((*pacer).*allows)(pacingClock())) {
        const qint64 left = ((*pacer).*waitLeft)(pacingClock());
        co_await QCoro::sleepFor(std::chrono::milliseconds(left > 0 ? left : kTurnPollMs));
    }
}

} // namespace

QHash<QString, std::shared_ptr<RegistryPacer>> pacersFor(const QList<QueryGroup>& groups,
                                                         int concurrency, int delayMs) {
    const std::shared_ptr<const LookupTables> tables = LookupTables::current();
    const qint64 now = pacingClock();
    QHash<QString, std::shared_ptr<RegistryPacer>> byServer;
    QHash<QString, std::shared_ptr<RegistryPacer>> byGroup;
    for (const QueryGroup& group : groups) {
        QString server = tables->whoisServer(group.suffixes.value(0));
        if (server.isEmpty())
            server = QStringLiteral("group:") + group.key;
        std::shared_ptr<RegistryPacer>& pacer = byServer[server];
        if (!pacer)
            pacer = std::make_shared<RegistryPacer>(concurrency, delayMs, now);
        byGroup.insert(group.key, pacer);
    }
    return byGroup;
}

QCoro::Task<void> takeTurn(std::shared_ptr<QueryRunner::State> state,
                           std::shared_ptr<RegistryPacer> pacer) {
    co_await waitUntil(state, pacer, &RegistryPacer::mayTakeTurn, &RegistryPacer::pauseLeft);
    pacer->takeTurn();
}

QCoro::Task<void> awaitQueryTurn(std::shared_ptr<QueryRunner::State> state,
                                 std::shared_ptr<RegistryPacer> pacer) {
    co_await waitUntil(state, pacer, &RegistryPacer::mayAsk, &RegistryPacer::startWaitLeft);
}

} // namespace kelvarn::runner
