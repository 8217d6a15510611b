/*
 * Sets up each runner test with a fake WHOIS server on loopback that answers every query with a
 * registered record, and lookup tables that point five suffixes at that server. The runner's
 * lookup service is wrapped so it counts lookups in flight per group and in total, and records
 * their peaks. The progress callback keeps, by group label, the lowest bound and the latest
 * refusal count. makeRunner builds the runner from the store and `services`, so SetUp fills
 * `services` before calling it.
 */
#include "RunnerFixture.h"

#include "lookup/DomainName.h"
#include "lookup/LookupDomain.h"
#include "lookup/LookupTables.h"

#include <QCoreApplication>

namespace kelvarn::querytest {

namespace {

// The runner's group of a suffix, as the fake sees it.
QString groupOf(const QString& suffix) {
    // com and net share one group, and any suffix ending in "cn" (cn, com.cn) falls into "*cn".
    // Every other suffix is its own group, so "top" maps to "top".
    if (suffix == u"com" || suffix == u"net")
        return QStringLiteral("com/net");
    return suffix.endsWith(u"cn") ? QStringLiteral("*cn") : suffix;
}

// The default reply for every name, so a lookup ends with a registered record unless a test
// scripts otherwise.
const QByteArray kRegistered = "Domain Name: X\r\nCreation Date: 2020-05-01T10:20:30Z\r\n";
} // namespace

void RunnerFixture::SetUp() {
    QueryListFixture::SetUp();
    // The server must be listening before whois.address() is read into the tables below.
    ASSERT_TRUE(whois.listen());
    whois.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kRegistered, 0});
    LookupTables tables;
    // Each suffix goes into whoisServers with the fake's address and into knownSuffixes, so all
    // five resolve to the one server.
    for (const char* suffix : {"com", "net", "cn", "com.cn", "top"}) {
        const QString key = QString::fromUtf8(suffix);
        tables.whoisServers.insert(key, whois.address());
        tables.knownSuffixes.insert(key);
    }
    LookupTables::install(tables);

    services.lookupDomain = [this](QString domain) -> QCoro::Task<LookupResult> {
        const QString group = groupOf(suffixOf(normalizeDomainInput(domain)));
        // The count is raised before the comparison, so the peak includes this lookup. With two
        // com lookups out and a peak of 2, a third makes the count and the peak 3. QHash::value
        // gives 0 for a group not yet seen.
        peakByGroup[group] = std::max(peakByGroup.value(group), ++inFlightByGroup[group]);
        peakTotal = std::max(peakTotal, ++inFlightTotal);
        LookupResult result = co_await lookupDomain(domain);
        // Decremented only after the awaited lookup returns, so the counts cover the lookup's
        // whole duration.
        --inFlightByGroup[group];
        --inFlightTotal;
        co_return result;
    };
    services.sendCompletionNotice = [this]() -> QCoro::Task<void> {
        ++noticesSent;
        co_return;
    };
    // A key missing from `settings` yields an empty QString from QHash::value.
    services.readSetting = [this](QString key) -> QCoro::Task<QString> {
        co_return settings.value(key);
    };
    makeRunner();
}

void RunnerFixture::makeRunner() {
    // Assigning a new unique_ptr destroys any earlier runner, so a test can call makeRunner again
    // for a fresh runner with the same callbacks.
    runner = std::make_unique<QueryRunner>(*store, services);
    QueryRunner::Callbacks callbacks;
    callbacks.progress = [this](const RunnerStats& stats) {
        lastProgress = stats;
        lowestInFlight = std::min(lowestInFlight, stats.inFlight);
        for (const GroupPacing& group : stats.pacing) {
            // The default of value() is the reported bound itself, so the first report of a label
            // sets it and later ones can only lower it.
            lowestBound[group.label] =
                std::min(lowestBound.value(group.label, group.bound), group.bound);
            // Overwritten on each report, so this holds the latest refusal count rather than the
            // largest.
            refusalsSeen[group.label] = group.refusals;
        }
    };
    callbacks.rowText = [this](qint64 id, const QString& text) {
        rowTexts[id].append(text);
    };
    callbacks.rowDone = [this](qint64 id) {
        rowsDone.append(id);
    };
    callbacks.finished = [this] {
        ++finishedCalls;
    };
    callbacks.failed = [this](const QString& message) {
        failures.append(message);
    };
    runner->setCallbacks(std::move(callbacks));
}

void RunnerFixture::startRun(QueryScope scope) {
    // Waits only for the task returned by start(). Tests then wait on isRunning() for the run to
    // end.
    awaitTask(runner->start(scope));
}

} // namespace kelvarn::querytest
