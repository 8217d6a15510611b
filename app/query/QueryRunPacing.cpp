// How a run paces its suffix groups: one RegistryPacer per registry server, and the wait of a
// query for its turn.

#include "query/QueryRunState.h"

#include "lookup/LookupTables.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace kelvarn::runner {

namespace {
// How often a query waiting for a registry that is being probed looks again.
constexpr qint64 kTurnPollMs = 10;
} // namespace

qint64 pacingClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QHash<QString, std::shared_ptr<RegistryPacer>> pacersFor(const QList<QueryGroup>& groups,
                                                         int concurrency) {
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
            pacer = std::make_shared<RegistryPacer>(concurrency, now);
        byGroup.insert(group.key, pacer);
    }
    return byGroup;
}

QCoro::Task<void> awaitTurn(std::shared_ptr<QueryRunner::State> state,
                            std::shared_ptr<RegistryPacer> pacer) {
    while (state->running && !pacer->mayAsk(pacingClock())) {
        const qint64 left = pacer->pauseLeft(pacingClock());
        co_await QCoro::sleepFor(std::chrono::milliseconds(left > 0 ? left : kTurnPollMs));
    }
}

} // namespace kelvarn::runner
