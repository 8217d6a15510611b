#pragma once

#include <QString>

namespace kelvarn {

// One workspace of a user, as the registry keeps it. Times are milliseconds since the Unix
// epoch; lastOpenedAt 0 means never opened.
struct Workspace {
    QString id;
    QString name;
    qint64 createdAt = 0;
    qint64 lastOpenedAt = 0;

    friend bool operator==(const Workspace&, const Workspace&) = default;
};

} // namespace kelvarn
