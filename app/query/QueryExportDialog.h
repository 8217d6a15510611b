#pragma once

#include "files/ExportFormat.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kelvarn {

// The save dialog of a query export: one type group ("TXT 域名列表" or "CSV 表格"), the suggested
// name "whois_query_" + the local time stamp, the confirm text "保存". Nothing when cancelled.
QCoro::Task<std::optional<QString>> askQueryExportPath(QWidget* parent, ExportFormat format);

} // namespace kelvarn
