#pragma once

#include <QString>

namespace kelvarn {

class SqlConnection;

// The resource that holds the system dictionaries shipped with the application.
inline const QString defaultDictionariesResource = QStringLiteral(":/assets/default.db");

// Fills a workspace's dictionaries table with the system dictionaries, but only when it holds 5
// rows or fewer (a fresh or nearly empty table); a larger table is the user's and stays as it is.
// When the seed file cannot be read, a minimal set of three rows is written instead. Runs on
// the database worker, inside the caller's transaction.
void seedDefaultDictionaries(SqlConnection& connection,
                             const QString& seedFile = defaultDictionariesResource);

} // namespace kelvarn
