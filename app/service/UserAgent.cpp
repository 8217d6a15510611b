/*
 * Builds the User-Agent text once and keeps it in a function-local static.
 */
#include "service/UserAgent.h"

#include "BuildConfig.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QtGlobal>

namespace kelvarn {
namespace {

QString buildUserAgent() {
    // Only the first space-separated word of qVersion is kept.
    const QString runtimeVersion =
        QString::fromLatin1(qVersion()).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    static const QRegularExpression versionPattern(QStringLiteral(R"(\d+(\.\d+)+)"));
    // The first dotted number run in the kernel version is used; when nothing matches, the version
    // part is empty.
    const QString osVersion = versionPattern.match(QSysInfo::kernelVersion()).captured(0);
    return QStringLiteral("Qt/") + runtimeVersion + QStringLiteral(" (QtNetwork) windows/") +
           osVersion + QStringLiteral(" tarvelin/") + QString::fromLatin1(build::versionText);
}

} // namespace

QString userAgentText() {
    static const QString text = buildUserAgent();
    return text;
}

QMap<QString, QString> userAgentHeader() {
    return {{QStringLiteral("User-Agent"), userAgentText()}};
}

} // namespace kelvarn
