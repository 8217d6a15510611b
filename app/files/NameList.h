#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace kelvarn {

// The names of a TXT, CSV or XLSX list (by the file name's ending; anything but .txt and .csv is
// read as a workbook): trimmed, non-empty, each once at its first position, and in domain mode
// only texts with a dot. Text files split at line breaks and runs of ",", ";" and tabs; a
// workbook gives every non-empty cell. The file is read on a worker thread. Throws ImportError.
QCoro::Task<QStringList> readNameList(QString path, bool domainMode);

} // namespace kelvarn
