/*
 * Writes the signed-in user's id and clears the generator's cached batch in the workspace file,
 * all inside one transaction on the workspace's database.
 */
#include "storage/WorkspaceSignIn.h"

#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"

namespace kelvarn {

QCoro::Task<void> beginWorkspaceSession(const WorkspaceDatabase& workspace, QString uid) {
    // The uid is moved into the job, so the transaction owns its own copy whenever the job runs.
    auto job = [uid = std::move(uid)](SqlConnection& c) {
        auto& write = c.cached(
            QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"));
        // One cached upsert statement is rebound for each key, replacing any value an earlier
        // session left.
        write.bind(1, QStringLiteral("user_uid")).bind(2, uid).exec();
        write.bind(1, QStringLiteral("history_dicts_cache")).bind(2, QString()).exec();
        c.exec(QStringLiteral("DELETE FROM history_prefixes"));
    };
    // All three writes commit together or not at all.
    co_await workspace.database()->transaction(std::move(job));
}

} // namespace kelvarn
