#pragma once

namespace kelvarn {

class SqlConnection;

// The tables of a workspace file and the steps that bring any older file up to date.
namespace WorkspaceSchema {

inline constexpr int version = 22;

// Creates a new file or upgrades an older one to the current version, inside the caller's
// transaction; a file already at the current version (or newer) is left alone.
void migrate(SqlConnection& connection);

} // namespace WorkspaceSchema

} // namespace kelvarn
