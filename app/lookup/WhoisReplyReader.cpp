/*
 * Turns WHOIS bytes into text, and a reply text into a LookupResult. The registration date is
 * extracted once and shared by the classifier and the field extractor. Only a reply classified as
 * failed is passed on to the registry-specific reader.
 */
#include "lookup/WhoisReplyReader.h"

#include "lookup/LegacyReplyDecoder.h"
#include "lookup/RegistryReplyReader.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisFieldPatterns.h"
#include "lookup/WhoisReplyClassifier.h"

namespace kelvarn {

QString decodeWhoisReply(const QByteArray& bytes) {
    return decodeLegacyReply(bytes).value_or(QString::fromUtf8(bytes));
}

LookupResult readWhoisReply(const QString& reply, const QString& suffix) {
    LookupResult result;
    result.suffix = suffix;
    // A reply without a registration date gives an empty string here. That is the form the
    // three-argument classifyWhoisReply expects.
    const QString regDate = extractField(reply, WhoisField::RegDate).value_or(QString());
    result.setStatus(classifyWhoisReply(reply, suffix, regDate));
    if (result.regStatus == RegStatus::Registered)
        extractWhoisFields(reply, regDate, result);
    else if (result.regStatus == RegStatus::Failed)
        readRegistryReply(reply, suffix, result);
    result.setRaw(reply);
    // Success is judged from the status as it stands after the readers have run.
    result.success = RegStatus::isAnswered(result.regStatus);
    return result;
}

} // namespace kelvarn
