#include "files/WatchExport.h"

#include "files/ExportFile.h"

#include <QStringList>

namespace kelvarn {

QByteArray watchExportBytes(const QList<WatchRow>& rows, ExportFormat format) {
    QStringList lines;
    lines.reserve(rows.size() + 1);
    if (format == ExportFormat::Txt) {
        for (const WatchRow& row : rows)
            lines.append(row.domain);
        return lines.join(u'\n').toUtf8();
    }
    const auto csvLine = [](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(csvField(field));
        return quoted.join(u',');
    };
    lines.append(
        csvLine({QStringLiteral("域名"), QStringLiteral("域名后缀"), QStringLiteral("注册状态"),
                 QStringLiteral("注册日期"), QStringLiteral("过期日期"), QStringLiteral("注册商"),
                 QStringLiteral("注册者"), QStringLiteral("域名状态"), QStringLiteral("邮箱"),
                 QStringLiteral("DNS服务器")}));
    for (const WatchRow& row : rows) {
        const WatchFields& f = row.fields;
        lines.append(csvLine({row.domain, row.suffix, f.regStatusStr, f.regDate, f.expDate,
                              f.registrar, f.registrant, f.domainStatus, f.email, f.nameServers}));
    }
    return kUtf8ByteOrderMark + lines.join(u'\n').toUtf8();
}

QCoro::Task<QString> exportWatchRows(QList<WatchRow> rows, QString path, ExportFormat format) {
    const QString written = withExtension(path, format);
    QByteArray bytes = watchExportBytes(rows, format);
    co_await writeExportFile(written, std::move(bytes));
    co_return written;
}

} // namespace kelvarn
