/*
 * Adds the common parameters and an MD5 signature to a request's parameters.
 */
#include "service/RequestSigner.h"

#include "BuildConfig.h"
#include "account/SessionStore.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace kelvarn {
namespace {

// Assembled at run time from its two build-time pieces so that it never appears whole in the
// binary's string table.
QByteArray signingSecret() {
    return QByteArray(build::signSecretA) + QByteArray(build::signSecretB);
}

} // namespace

QString requestSignature(const ApiParams& params) {
    QByteArray buffer;
    // The loop walks keys in QMap order, so equal parameters always give equal input. Values are
    // joined with no key or separator. Example: {a:"1", b:"", c:"2"} feeds "12" followed by the
    // secret.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key() == QStringLiteral("sign") || it.value().isEmpty())
            continue;
        buffer += it.value().toUtf8();
    }
    buffer += signingSecret();
    return QString::fromLatin1(QCryptographicHash::hash(buffer, QCryptographicHash::Md5).toHex());
}

ApiParams signParameters(const ApiParams& params) {
    ApiParams signedParams = params;
    signedParams.insert(QStringLiteral("appkey"), QString::fromLatin1(build::appKey));
    signedParams.insert(QStringLiteral("version"), QString::fromLatin1(build::apiVersion));
    signedParams.insert(QStringLiteral("timestamp"),
                        QString::number(QDateTime::currentMSecsSinceEpoch() / 1000));
    // The token is read at signing time, so each request carries the session's current token, or
    // none.
    const QString& token = SessionStore::instance().accessToken();
    if (!token.isEmpty())
        signedParams.insert(QStringLiteral("token"), token);
    // The signature is added last, so it covers appkey, version, timestamp and token.
    signedParams.insert(QStringLiteral("sign"), requestSignature(signedParams));
    return signedParams;
}

} // namespace kelvarn
