#pragma once

#include <QString>

namespace kelvarn {

// One row of the query list as the store hands it out. Text columns that are NULL read as the
// empty text; regStatus is -1 while the name has not been looked up.
struct QueryRow {
    qint64 id = 0;
    bool selected = false;
    QString domain;
    QString suffix;
    QString statusText;
    QString createdDate;
    QString expiryDate;
    QString registrar;
    QString registrant;
    QString email;
    QString nameServers;
    QString domainStatus;
    QString raw;
    QString error;
    int regStatus = -1;
    QString deleteTime;
};

} // namespace kelvarn
