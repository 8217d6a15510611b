#pragma once

#include "query/QueryRow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarn {

// One optional column of the query table: its screen key, header text and the query_results
// column it shows and sorts by.
struct QueryColumn {
    QString key;
    QString header;
    QString sqlColumn;
};

// The optional columns whose keys are in visibleKeys, in their fixed display order.
QList<QueryColumn> queryOptionalColumns(const QStringList& visibleKeys);

// The value a row shows in the optional column with the given key.
QString queryRowField(const QueryRow& row, const QString& key);

// The WHOIS web page of a domain: "/" + domain with the query f=qv on the page's host.
QString whoisPageUrl(const QString& domain);

} // namespace kelvarn
