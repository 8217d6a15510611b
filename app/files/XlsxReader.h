#pragma once

#include <QByteArray>
#include <QStringList>

namespace kelvarn {

// What reading one workbook may cost: the parts are unpacked into memory, so their total size
// is capped (a small archive can unpack to gigabytes).
struct XlsxLimits {
    qint64 maxUnpackedBytes = qint64(1) << 30;
};

// Every non-empty cell text of an XLSX workbook (the whole file's bytes): sheets in workbook
// order (by part name when the workbook does not say), rows, then cells, as stored. Shared and
// inline strings are the concatenation of their text runs; other values are their stored text.
// Throws ImportError for a damaged archive, parts that are not strict UTF-8 or not well-formed
// XML, and parts larger than the limits allow.
QStringList readXlsxCells(const QByteArray& workbook, const XlsxLimits& limits = {});

} // namespace kelvarn
