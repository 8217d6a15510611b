#include "lookup/WhoisReplyReader.h"

#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReplyClassifier.h"

namespace kelvarn {

QString decodeWhoisReply(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

LookupResult readWhoisReply(const QString& reply, const QString& suffix) {
    LookupResult result;
    result.suffix = suffix;
    result.setStatus(classifyWhoisReply(reply, suffix));
    if (result.regStatus == RegStatus::Registered)
        extractWhoisFields(reply, result);
    result.setRaw(reply);
    result.success = RegStatus::isAnswered(result.regStatus);
    return result;
}

} // namespace kelvarn
