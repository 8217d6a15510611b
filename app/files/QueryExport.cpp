/*
 * Turns the query_results table into export bytes on the database's thread, then writes them to
 * disk. chosenColumns keeps the fixed columns plus the visible optional ones. rowSelect builds the
 * matching SELECT with one placeholder per filter. The lambda binds those filters in the same
 * order before streaming the rows into either a CSV table or a newline-joined domain list.
 */
#include "files/QueryExport.h"

#include "files/ExportFile.h"
#include "storage/Database.h"

namespace kelvarn {

namespace {

// Ties a column key used on screen to its database column and its CSV header label.
struct ExportColumn {
    const char16_t* screenKey; // null for the columns every table has
    const char16_t* column;
    const char16_t* label;
};

// Fixed export order: chosenColumns walks this array, so the order of visibleColumns never changes
// the column order.
constexpr ExportColumn kColumns[] = {
    {nullptr, u"domain", u"域名"},
    {nullptr, u"suffix", u"后缀"},
    {nullptr, u"status_text", u"注册状态"},
    {u"createdDate", u"created_date", u"注册日期"},
    {u"expiryDate", u"expiry_date", u"过期日期"},
    {u"registrar", u"registrar", u"注册商"},
    {u"registrant", u"registrant", u"注册者"},
    {u"email", u"email", u"邮箱"},
    {u"domainStatus", u"domain_status", u"域名状态"},
    {u"nameServers", u"name_servers", u"DNS"},
};

QList<ExportColumn> chosenColumns(const QStringList& visibleColumns) {
    QList<ExportColumn> chosen;
    for (const ExportColumn& column : kColumns) {
        if (!column.screenKey || visibleColumns.contains(QStringView(column.screenKey)))
            chosen.append(column);
    }
    return chosen;
}

// Conditions go in with selected first, then reg_status, and the binding in exportQueryRows counts
// its placeholder indexes in that same order. Example: with both filters set the query ends WHERE
// selected = ? AND reg_status = ? ORDER BY id.
QString rowSelect(const QList<ExportColumn>& columns, std::optional<int> regStatus,
                  std::optional<bool> selected) {
    QStringList names;
    for (const ExportColumn& column : columns)
        names.append(QString::fromUtf16(column.column));
    QStringList conditions;
    if (selected)
        conditions.append(QStringLiteral("selected = ?"));
    if (regStatus)
        conditions.append(QStringLiteral("reg_status = ?"));
    return QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM query_results ") +
           (conditions.isEmpty()
                ? QString()
                : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))) +
           QStringLiteral(" ORDER BY id");
}

// Reads only column 0, which is domain because chosenColumns always keeps the first three entries.
// It skips empty domains and puts no newline after the last one.
QByteArray domainList(SqlStatement& rows) {
    QString text;
    while (rows.step()) {
        const QString domain = rows.text(0);
        if (domain.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u'\n';
        text += domain;
    }
    return text.toUtf8();
}

// Rows become UTF-8 straight from the database's text, so a million rows cost no conversions.
QByteArray table(SqlStatement& rows, const QList<ExportColumn>& columns) {
    QStringList labels;
    for (const ExportColumn& column : columns)
        labels.append(QString::fromUtf16(column.label));
    // The byte-order mark comes first, then the header labels. Every line, the last data row
    // included, ends with a newline.
    QByteArray out = kUtf8ByteOrderMark + labels.join(u',').toUtf8() + '\n';
    const int count = static_cast<int>(columns.size());
    while (rows.step()) {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out += ',';
            appendCsvField(out, rows.utf8(i));
        }
        out += '\n';
    }
    return out;
}

} // namespace

QCoro::Task<QString> exportQueryRows(std::shared_ptr<Database> database, QString path,
                                     ExportFormat format, std::optional<int> regStatus,
                                     std::optional<bool> selected, QStringList visibleColumns) {
    const QList<ExportColumn> columns = chosenColumns(visibleColumns);
    auto build = [sql = rowSelect(columns, regStatus, selected), regStatus, selected, format,
                  columns](SqlConnection& connection) {
        SqlStatement rows = connection.prepare(sql);
        // Placeholders start at 1, and index only advances past selected. So regStatus binds at 2
        // when both filters are set and at 1 when it is the only one.
        int index = 1;
        if (selected)
            rows.bind(index++, *selected ? 1 : 0);
        if (regStatus)
            rows.bind(index, *regStatus);
        return format == ExportFormat::Csv ? table(rows, columns) : domainList(rows);
    };
    // The text is built on the database's thread, so a million rows never stall the caller.
    const QByteArray bytes = co_await database->run(std::move(build));
    const QString written = withExtension(path, format);
    co_await writeExportFile(written, bytes);
    co_return written;
}

} // namespace kelvarn
