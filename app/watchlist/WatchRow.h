#pragma once

#include <QString>

namespace kelvarn {

struct LookupResult;

// What a lookup leaves in a followed row: the status text and the reply's fields.
struct WatchFields {
    QString regStatusStr;
    QString regDate;
    QString expDate;
    QString registrar;
    QString registrant;
    QString email;
    QString nameServers;
    QString domainStatus;

    static WatchFields fromLookup(const LookupResult& result);
    friend bool operator==(const WatchFields&, const WatchFields&) = default;
};

// A row to follow; a row with the same domain is replaced.
struct WatchInsertRow {
    QString domain;
    QString suffix;
    WatchFields fields;
};

// One followed row as the screen shows it: dates normalised, missing texts empty.
struct WatchRow {
    qint64 id = 0;
    QString domain;
    QString suffix;
    WatchFields fields;
    bool selected = false; // the screen's own, never stored
};

} // namespace kelvarn
