/*
 * Builds the save request for a query export and passes it to chooseFile, returning that task;
 * awaiting it gives the chosen path, or nothing when the dialog is cancelled.
 */
#include "query/QueryExportDialog.h"

#include "ui/FileChoiceDialog.h"

#include <QDateTime>

namespace kelvarn {

QCoro::Task<std::optional<QString>> askQueryExportPath(QWidget* parent, ExportFormat format) {
    const QString extension = extensionOf(format);
    // The only allowed extension is the format's; the suggested name is the prefix, the current
    // local time stamp, a dot and that extension.
    FileChoice choice{true,
                      format == ExportFormat::Txt ? QStringLiteral("TXT 域名列表")
                                                  : QStringLiteral("CSV 表格"),
                      {extension},
                      QStringLiteral("whois_query_") + exportStamp(QDateTime::currentDateTime()) +
                          u'.' + extension,
                      QStringLiteral("保存")};
    return chooseFile(parent, std::move(choice));
}

} // namespace kelvarn
