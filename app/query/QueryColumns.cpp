/*
 * The optional columns of the query table come from one table. It gives their display order,
 * headers, the SQL columns they sort by and the QueryRow field each one reads. This file also
 * builds the link to a domain's WHOIS web page.
 */
#include "query/QueryColumns.h"

#include "BuildConfig.h"

#include <QUrl>
#include <QUrlQuery>

namespace kelvarn {

namespace {

struct ColumnEntry {
    const char16_t* key;
    const char16_t* header;
    const char16_t* sqlColumn;
    // A pointer to member lets one loop read whichever string field of a row an entry names.
    QString QueryRow::*field;
};

const ColumnEntry kColumns[] = {
    {u"createdDate", u"注册日期", u"created_date", &QueryRow::createdDate},
    {u"expiryDate", u"过期日期", u"expiry_date", &QueryRow::expiryDate},
    {u"deleteTime", u"删除时间", u"delete_time", &QueryRow::deleteTime},
    {u"registrar", u"注册商", u"registrar", &QueryRow::registrar},
    {u"registrant", u"注册者", u"registrant", &QueryRow::registrant},
    {u"email", u"邮箱", u"email", &QueryRow::email},
    {u"domainStatus", u"域名状态", u"domain_status", &QueryRow::domainStatus},
    {u"nameServers", u"DNS", u"name_servers", &QueryRow::nameServers},
};

} // namespace

QList<QueryColumn> queryOptionalColumns(const QStringList& visibleKeys) {
    QList<QueryColumn> columns;
    for (const ColumnEntry& entry : kColumns) {
        const QString key = QString::fromUtf16(entry.key);
        // The result follows the order of kColumns, not of visibleKeys. Keys with no entry are
        // ignored.
        if (visibleKeys.contains(key))
            columns.append(
                {key, QString::fromUtf16(entry.header), QString::fromUtf16(entry.sqlColumn)});
    }
    return columns;
}

QString queryRowField(const QueryRow& row, const QString& key) {
    for (const ColumnEntry& entry : kColumns) {
        if (key == QStringView(entry.key))
            return row.*entry.field;
    }
    // An unknown key gives an empty string.
    return {};
}

QString whoisPageUrl(const QString& domain) {
    QUrl url(QString::fromUtf8(build::urlWhoisPage));
    // setPath replaces any path of the configured URL, and setQuery replaces its query. "a.com"
    // gives "/a.com?f=qv" on the configured host.
    url.setPath(QStringLiteral("/") + domain);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("qv"));
    url.setQuery(query);
    return url.toString();
}

} // namespace kelvarn
