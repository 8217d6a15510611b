// A workbook file's bytes, read as an imported list is read.
#include "files/ImportError.h"
#include "files/XlsxReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        // A smaller cap than the application's, so that no input runs the fuzzer out of memory.
        static_cast<void>(kelvarn::readXlsxCells(bytes, kelvarn::XlsxLimits{64 << 20}));
    } catch (const kelvarn::ImportError&) {
    }
    return 0;
}
