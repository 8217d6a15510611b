// A domain as typed, pasted or imported, through every function that names pass.
#include "lookup/DomainName.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by every run; it mixes one-label, two-label and non-ASCII suffixes.
    static const QSet<QString> known = {QStringLiteral("com"), QStringLiteral("cn"),
                                        QStringLiteral("com.cn"), QStringLiteral("中国")};
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Invalid UTF-8 still yields a string. Its normalized form feeds the three calls below, whose
    // results are dropped since only crashes count.
    const QString domain = kelvarn::normalizeDomainInput(input);
    static_cast<void>(kelvarn::suffixOf(domain, known));
    static_cast<void>(kelvarn::toAsciiDomainOrSelf(domain));
    static_cast<void>(kelvarn::isAcceptedDomain(domain, known));
    return 0;
}
