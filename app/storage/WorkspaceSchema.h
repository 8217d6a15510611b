#pragma once

#include <QString>

namespace kelvarn {

class SqlConnection;

// The tables of a workspace file and the steps that bring any older file up to date.
namespace WorkspaceSchema {

inline constexpr int version = 22;

// Creates a new file or upgrades an older one to the current version, inside the caller's
// transaction; a file already at the current version (or newer) is left alone.
void migrate(SqlConnection& connection);

// Makes sure of the query list's indexes on every open, whichever build created or upgraded the
// file (upgrades never made them). Indexes leave the version alone, so older builds still open
// the file.
void ensureIndexes(SqlConnection& connection);

// The query list's columns the screen sorts by besides id and reg_status; each has an index
// ordered by (column, reg_status, id), named by queryOrderIndexName. A run's every result write
// updates each of them, so one is made only once the list is first sorted by its column
// (ensureQueryOrderIndex; the caller passes one of these names).
inline constexpr const char* querySortIndexColumns[] = {
    "domain",    "suffix",     "created_date", "expiry_date",   "delete_time",
    "registrar", "registrant", "email",        "domain_status", "name_servers"};
QString queryOrderIndexName(const QString& column);
void ensureQueryOrderIndex(SqlConnection& connection, const QString& column);

} // namespace WorkspaceSchema

} // namespace kelvarn
