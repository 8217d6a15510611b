/*
 * Renders watch-list rows as export bytes, then writes them to the path with the format's
 * extension. TXT joins the domains with newlines. CSV starts with a byte-order mark and a header
 * line, followed by one line per row with its fields in the same positions as the header.
 */
#include "files/WatchExport.h"

#include "files/ExportFile.h"

#include <QStringList>

namespace kelvarn {

QByteArray watchExportBytes(const QList<WatchRow>& rows, ExportFormat format) {
    if (format == ExportFormat::Txt) {
        QStringList domains;
        domains.reserve(rows.size());
        for (const WatchRow& row : rows)
            domains.append(row.domain);
        // An empty list gives empty bytes, and no newline follows the last domain.
        return domains.join(u'\n').toUtf8();
    }
    QByteArray out = kUtf8ByteOrderMark;
    const auto appendLine = [&out](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            appendCsvField(out, fields.at(i).toUtf8());
        }
    };
    appendLine({QStringLiteral("域名"), QStringLiteral("域名后缀"), QStringLiteral("注册状态"),
                QStringLiteral("注册日期"), QStringLiteral("过期日期"), QStringLiteral("注册商"),
                QStringLiteral("注册者"), QStringLiteral("域名状态"), QStringLiteral("邮箱"),
                QStringLiteral("DNS服务器")});
    for (const WatchRow& row : rows) {
        const WatchFields& f = row.fields;
        out += '\n'; // lines are joined: none after the last
        // Ten fields sit in the same positions as the ten header labels, so a new column must be
        // added to both lists at the same index.
        appendLine({row.domain, row.suffix, f.regStatusStr, f.regDate, f.expDate, f.registrar,
                    f.registrant, f.domainStatus, f.email, f.nameServers});
    }
    return out;
}

QCoro::Task<QString> exportWatchRows(QList<WatchRow> rows, QString path, ExportFormat format) {
    const QString written = withExtension(path, format);
    QByteArray bytes = watchExportBytes(rows, format);
    co_await writeExportFile(written, std::move(bytes));
    co_return written;
}

} // namespace kelvarn
