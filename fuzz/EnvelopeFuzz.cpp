// A backend reply: the first byte picks the HTTP status (0 is 200), the first line is the
// Content-Type header and the rest is the body.
#include "service/EnvelopeParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const qsizetype lineEnd = rest.indexOf('\n');
    kelvarn::HttpReply reply;
    reply.status = 200 + data[0];
    reply.contentType = lineEnd < 0 ? rest : rest.left(lineEnd);
    reply.body = lineEnd < 0 ? QByteArray() : rest.mid(lineEnd + 1);
    static_cast<void>(kelvarn::isServiceOk(kelvarn::parseEnvelope(reply)));
    return 0;
}
