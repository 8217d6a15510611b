#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace kelvarn {

class Database;
class SqlConnection;

// The one database file of the installation that every user and workspace shares (promotion
// cache, sensitive words). Opened once per process and kept open until the process ends.
namespace SharedDatabase {

inline constexpr int version = 2;

// Opens the file on the first call (creating or upgrading it); later calls do nothing. A failed
// open leaves nothing behind, so the next call tries again.
QCoro::Task<void> open();

// Creates the tables of a new file or upgrades an older one to `version`; open() runs it in a
// transaction.
void migrate(SqlConnection& c);

// The open handle; throws StateError "共享数据库未初始化" before open() has succeeded.
std::shared_ptr<Database> handle();

} // namespace SharedDatabase

} // namespace kelvarn
