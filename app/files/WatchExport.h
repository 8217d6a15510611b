#pragma once

#include "files/ExportFormat.h"
#include "watchlist/WatchRow.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace kelvarn {

// The rows as a domain list (TXT) or a table of all ten columns (CSV with a byte-order mark), in
// the order given. Returns the path written, with the format's extension added when missing;
// throws ExportError.
QCoro::Task<QString> exportWatchRows(QList<WatchRow> rows, QString path, ExportFormat format);

// The file's bytes, as exportWatchRows writes them.
QByteArray watchExportBytes(const QList<WatchRow>& rows, ExportFormat format);

} // namespace kelvarn
