// The JSON body of an RDAP domain answer.
#include "lookup/RdapReplyReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kelvarn::LookupResult result;
    try {
        kelvarn::readRdapReply(body, result);
    } catch (const kelvarn::RdapFormatError&) {
        // An unreadable body is reported this way; anything else escaping is a find.
    }
    return 0;
}
