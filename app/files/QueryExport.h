#pragma once

#include "files/ExportFormat.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelvarn {

class Database;

// The query list's rows in id order, optionally only those with a status and/or a selection
// state, written as a domain list (TXT) or a table (CSV with a byte-order mark). The CSV has the
// domain, suffix and status columns, then each optional column whose screen key is in
// visibleColumns (createdDate, expiryDate, registrar, registrant, email, domainStatus,
// nameServers), in that fixed order. Returns the path written, with the format's extension
// added when missing; throws ExportError or DatabaseError.
QCoro::Task<QString> exportQueryRows(std::shared_ptr<Database> database, QString path,
                                     ExportFormat format, std::optional<int> regStatus,
                                     std::optional<bool> selected, QStringList visibleColumns);

} // namespace kelvarn
