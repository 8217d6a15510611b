// A TXT or CSV list: the first byte chooses domain mode, the rest is the file.
#include "files/NameCollector.h"
#include "files/TextListReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    kelvarn::NameCollector names(data[0] & 1);
    kelvarn::readTextList(file, names);
    static_cast<void>(names.take());
    return 0;
}
