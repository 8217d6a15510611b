#pragma once

#include "storage/SqlBulkInsert.h"

namespace kelvarn {

// Adds normalised names, add({domain, suffix}), to the query list as new, selected rows; a name
// already listed is left as it is (the first row wins). finish() before the commit.
SqlBulkInsert queryNameInsert(SqlConnection& connection);

} // namespace kelvarn
