#pragma once

#include <QList>
#include <QString>

namespace kelvarn {

// How fast a suffix group of a run may ask its registry now.
struct GroupPacing {
    QString label;
    int bound = 0;      // rows it may have in flight, at most the run's concurrency
    int refusals = 0;   // rate-limit and ban answers of its registry in this run
    qint64 pauseMs = 0; // left of the pause in force, 0 when the registry is asked freely
    double pace = 0;    // queries a second its starts are held to, 0 when they are not

    bool paused() const { return pauseMs > 0; }
};

// What the progress callback of a run receives.
struct RunnerStats {
    qint64 total = 0;
    qint64 success = 0;
    qint64 failed = 0;
    int inFlight = 0;
    int groups = 0;
    // One entry per suffix group (WHOIS mode), in the groups' order.
    QList<GroupPacing> pacing;
};

} // namespace kelvarn
