/*
 * Turns rows of query_results into QueryRow values: queryRowSelect() fixes the column order,
 * readQueryRows() reads each column by that position, and readRowsById() reuses one cached
 * statement per id, so the results follow the order of the ids.
 */
#include "query/QueryRowReader.h"

#include "lookup/DateNormalizer.h"
#include "storage/Database.h"

namespace kelvarn {

QString queryRowSelect() {
    return QStringLiteral(
        "SELECT id, selected, domain, suffix, status_text, created_date, expiry_date, registrar, "
        "registrant, email, name_servers, domain_status, raw, error, reg_status, delete_time "
        "FROM query_results");
}

QList<QueryRow> readQueryRows(SqlStatement& statement) {
    QList<QueryRow> rows;
    while (statement.step()) {
        QueryRow row;
        row.id = statement.integer(0);
        row.selected = statement.integer(1) == 1;
        row.domain = statement.text(2);
        row.suffix = statement.text(3);
        row.statusText = statement.text(4);
        // Both dates pass through normalizeDate here, so callers get them in one form whatever
        // text was stored.
        row.createdDate = normalizeDate(statement.text(5));
        row.expiryDate = normalizeDate(statement.text(6));
        row.registrar = statement.text(7);
        row.registrant = statement.text(8);
        row.email = statement.text(9);
        row.nameServers = statement.text(10);
        row.domainStatus = statement.text(11);
        row.raw = statement.text(12);
        row.error = statement.text(13);
        // A NULL reg_status reads as -1, the value for a name not yet looked up.
        row.regStatus = statement.isNull(14) ? -1 : static_cast<int>(statement.integer(14));
        row.deleteTime = statement.text(15);
        rows.append(std::move(row));
    }
    return rows;
}

QList<QueryRow> readRowsById(SqlConnection& connection, const QList<qint64>& ids) {
    SqlStatement& statement = connection.cached(queryRowSelect() + QStringLiteral(" WHERE id=?"));
    QList<QueryRow> rows;
    rows.reserve(ids.size());
    for (qint64 id : ids) {
        statement.bind(1, id);
        rows.append(readQueryRows(statement));
        // Reset after each id so the cached statement can be bound and stepped again for the next
        // one.
        statement.reset();
    }
    return rows;
}

} // namespace kelvarn
