#pragma once

#include "storage/Database.h"

#include <type_traits>
#include <utility>

namespace kelvarn {

// Runs job inside one transaction on the database's worker thread. A plain function around
// Database::run: GCC 12 destroys a lambda that is a temporary of a co_await expression twice, and
// the batches of the query list carry implicitly shared lists that must not be released twice.
template <typename Job> auto runInTransaction(Database& database, Job job) {
    return database.run([job = std::move(job)](SqlConnection& connection) mutable {
        SqlTransaction transaction(connection);
        if constexpr (std::is_void_v<std::invoke_result_t<Job&, SqlConnection&>>) {
            job(connection);
            transaction.commit();
        } else {
            auto result = job(connection);
            transaction.commit();
            return result;
        }
    });
}

} // namespace kelvarn
