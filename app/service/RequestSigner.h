#pragma once

#include <QMap>
#include <QString>

namespace kelvarn {

// Request parameters in key order; QMap sorts by UTF-16 code unit, the order the signature
// needs (upper-case letters before lower-case ones).
using ApiParams = QMap<QString, QString>;

// A copy of the caller's parameters plus `appkey`, `version`, `timestamp` (always the signer's
// own), `token` (only while the session has one) and `sign`.
ApiParams signParameters(const ApiParams& params);

// MD5 (lower-case hex) over the non-empty values in key order followed by the signing secret.
// `sign` itself is never part of the input. The stand-in backend checks requests with it too.
QString requestSignature(const ApiParams& params);

} // namespace kelvarn
