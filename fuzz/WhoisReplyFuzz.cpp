// A WHOIS reply as a registry or a registrar sends it; the first byte picks the suffix, since
// some suffixes have rules of their own.
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReplyReader.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const std::array<QString, 6> suffixes = {
        QStringLiteral("com"),  QStringLiteral("cn"),  QStringLiteral("top"),
        QStringLiteral("wang"), QStringLiteral("xyz"), QStringLiteral("com.cn")};
    const QString& suffix = suffixes[data[0] % suffixes.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QString reply = kelvarn::decodeWhoisReply(bytes);
    kelvarn::LookupResult result = kelvarn::readWhoisReply(reply, suffix);
    kelvarn::mergeReferralFields(reply, result);
    return 0;
}
