/*
 * Turns the version service's reply into release facts for the two update checks. releaseInfoFrom
 * reads the fields. evaluateVersionReply compares them with the build's version code for the login
 * path. checkForUpdateManually keeps a service failure apart from "no newer release" for the
 * settings page.
 */
#include "settings/UpdateCheck.h"

#include "BuildConfig.h"
#include "service/BackendEndpoints.h"

#include <QDebug>
#include <QJsonObject>

namespace kelvarn {

namespace {

// Accepts a JSON number or a numeric string with surrounding spaces, e.g. " 42 " gives 42;
// anything else, a missing member included, gives 0.
qint64 integerOf(const QJsonValue& value) {
    if (value.isDouble())
        return value.toInteger();
    bool ok = false;
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

} // namespace

ReleaseInfo releaseInfoFrom(const ApiEnvelope& reply) {
    QJsonObject members = reply.json();
    // Data is used only when the top level has no VerCode, so a reply carrying both reads the
    // top-level members.
    if (!members.contains(QStringLiteral("VerCode")) && reply.data().isObject())
        members = reply.data().toObject();
    ReleaseInfo info;
    info.verCode = integerOf(members.value(QStringLiteral("VerCode")));
    info.verMinCode = integerOf(members.value(QStringLiteral("VerMinCode")));
    info.verName = members.value(QStringLiteral("VerName")).toString();
    info.verUrl = members.value(QStringLiteral("VerUrl")).toString();
    info.verDesc = members.value(QStringLiteral("VerDesc")).toString();
    return info;
}

UpdateCheckResult evaluateVersionReply(const ApiEnvelope& reply) {
    if (!isServiceOk(reply))
        return {};
    const ReleaseInfo info = releaseInfoFrom(reply);
    if (info.verCode <= 0)
        return {};
    return {info.verCode > build::versionCode, info.verMinCode > build::versionCode, info.verName,
            info.verUrl, info.verDesc};
}

QCoro::Task<UpdateCheckResult> checkForUpdate() {
    const ApiEnvelope reply = co_await backend::lastVersion();
    if (!isServiceOk(reply))
        qWarning().noquote() << "检查更新失败:" << reply.msg();
    co_return evaluateVersionReply(reply);
}

QCoro::Task<ManualUpdateCheck> checkForUpdateManually() {
    const ApiEnvelope reply = co_await backend::lastVersion();
    if (!isServiceOk(reply)) {
        qWarning().noquote() << "检查更新失败:" << reply.msg();
        const QString failure = reply.msg().isEmpty() ? QStringLiteral("未知错误") : reply.msg();
        co_return ManualUpdateCheck{std::nullopt, failure};
    }
    ReleaseInfo info = releaseInfoFrom(reply);
    // A reply naming no release (VerCode 0) also lands here as "none newer", with no separate
    // check as on the login path.
    if (info.verCode <= build::versionCode)
        co_return ManualUpdateCheck{};
    co_return ManualUpdateCheck{std::move(info), {}};
}

} // namespace kelvarn
