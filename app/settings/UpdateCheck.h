#pragma once

#include "service/ApiEnvelope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kelvarn {

// The newest release as the version service describes it.
struct ReleaseInfo {
    qint64 verCode = 0;
    qint64 verMinCode = 0; // 0 when absent or not a number
    QString verName;
    QString verUrl;
    QString verDesc;
};

// What the login path needs to know: is there a newer release, and must it be installed.
struct UpdateCheckResult {
    bool hasUpdate = false;
    bool isForce = false;
    QString version;
    QString url;
    QString content;
};

// The release a version reply describes. The reply's members sit at the top level, or inside
// `Data` when the service wrapped them in an object.
ReleaseInfo releaseInfoFrom(const ApiEnvelope& reply);
// A reply that is not ok or names no release (VerCode not above 0) means no update.
UpdateCheckResult evaluateVersionReply(const ApiEnvelope& reply);

// The login entry: asks the version service; failures are logged and mean no update.
QCoro::Task<UpdateCheckResult> checkForUpdate();
// What the settings entry learns: a newer release, none, or why the service could not tell.
struct ManualUpdateCheck {
    std::optional<ReleaseInfo> newer;
    QString failure; // not empty when the check itself failed: the reply's message
};

// The settings entry. A failed check is reported as such, never as "this release is current".
QCoro::Task<ManualUpdateCheck> checkForUpdateManually();

} // namespace kelvarn
