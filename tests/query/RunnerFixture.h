#pragma once

#include "QueryListFixture.h"

#include "fakes/FakeWhoisServer.h"
#include "query/QueryRunner.h"

#include <QHash>

#include <memory>

namespace kelvarn::querytest {

// A query list whose suffixes com, net, cn, com.cn and top are served by a fake WHOIS server on
// the loopback interface (no RDAP), and a runner over it that records what it reports and how
// many lookups of each group were in flight at once.
class RunnerFixture : public QueryListFixture {
protected:
    void SetUp() override;

    // How long a test waits (running the event loop) for a run to reach a state.
    static constexpr int kWaitMs = 10000;
    void makeRunner();
    void startRun(QueryScope scope = QueryScope::All);

    fakes::FakeWhoisServer whois;
    std::unique_ptr<QueryRunner> runner;
    QueryServices services;

    int finishedCalls = 0;
    int noticesSent = 0;
    QHash<qint64, QStringList> rowTexts;
    QList<qint64> rowsDone;
    RunnerStats lastProgress;
    int lowestInFlight = 0; // as progress reported it
    // By group label, from the pacing that progress reported.
    QHash<QString, int> lowestBound;
    QHash<QString, int> refusalsSeen;
    QStringList failures;
    // By group label: "com/net", "*cn" or the suffix.
    QHash<QString, int> inFlightByGroup;
    QHash<QString, int> peakByGroup;
    int inFlightTotal = 0;
    int peakTotal = 0;
    QHash<QString, QString> settings;
};

} // namespace kelvarn::querytest
