#include "generator/PrefixStore.h"

#include "files/ExportFile.h"
#include "lookup/DomainName.h"
#include "storage/Database.h"
#include "storage/JsonText.h"
#include "storage/TextLines.h"

#include <QIODevice>
#include <QJsonObject>

#include <utility>

namespace kelvarn {

namespace {

// Returns how many rows were added.
qint64 insertNormalForms(SqlConnection& connection, const QString& table,
                         const QStringList& prefixes) {
    SqlStatement& insert = connection.cached(QStringLiteral("INSERT OR IGNORE INTO ") + table +
                                             QStringLiteral(" (prefix) VALUES (?)"));
    qint64 added = 0;
    for (const QString& prefix : prefixes) {
        const QString normal = normalizeDomainInput(prefix);
        if (normal.isEmpty())
            continue;
        insert.bind(1, normal);
        insert.exec();
        added += connection.changes();
    }
    return added;
}

void writeSetting(SqlConnection& connection, const QString& key, const QString& value) {
    connection
        .cached(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"))
        .bind(1, key)
        .bind(2, value)
        .exec();
}

// Calls visit with every page of stored prefixes in id order; pages follow the last id seen, so
// each costs the same however far in it is.
template <typename Visit> void forEachPrefixPage(SqlConnection& connection, Visit visit) {
    SqlStatement& select = connection.cached(QStringLiteral(
        "SELECT id, prefix FROM generated_prefixes WHERE id > ? ORDER BY id LIMIT ?"));
    for (qint64 lastId = 0;;) {
        select.bind(1, lastId).bind(2, PrefixStore::kPageSize);
        QStringList page;
        while (select.step()) {
            lastId = select.integer(0);
            page.append(select.text(1));
        }
        select.reset();
        if (page.isEmpty())
            return;
        visit(page);
    }
}

} // namespace

QStringList boxWords(const QString& text) {
    QStringList words = trimmedLines(text);
    words.removeDuplicates();
    return words;
}

PrefixStore::PrefixStore(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

QCoro::Task<void> PrefixStore::clear() {
    return database_->transaction([](SqlConnection& connection) {
        connection.exec(QStringLiteral("DELETE FROM generated_prefixes"));
        writeSetting(connection, QStringLiteral("generated_prefixes_count"), QStringLiteral("0"));
    });
}

QCoro::Task<qint64> PrefixStore::store(QStringList prefixes) {
    return database_->transaction([prefixes = std::move(prefixes)](SqlConnection& connection) {
        return insertNormalForms(connection, QStringLiteral("generated_prefixes"), prefixes);
    });
}

QCoro::Task<qint64> PrefixStore::count() {
    return database_->run([](SqlConnection& connection) {
        SqlStatement& select =
            connection.cached(QStringLiteral("SELECT COUNT(*) AS c FROM generated_prefixes"));
        const qint64 count = select.step() ? select.integer(0) : 0;
        select.reset();
        writeSetting(connection, QStringLiteral("generated_prefixes_count"),
                     QString::number(count));
        return count;
    });
}

QCoro::Task<QStringList> PrefixStore::read(qint64 limit, qint64 offset) const {
    return database_->run([limit, offset](SqlConnection& connection) {
        SqlStatement select = connection.prepare(
            QStringLiteral("SELECT prefix FROM generated_prefixes ORDER BY id LIMIT ? OFFSET ?"));
        select.bind(1, limit).bind(2, offset);
        QStringList prefixes;
        while (select.step())
            prefixes.append(select.text(0));
        return prefixes;
    });
}

QCoro::Task<QStringList> PrefixStore::readAll() const {
    return database_->run([](SqlConnection& connection) {
        QStringList prefixes;
        forEachPrefixPage(connection, [&](const QStringList& page) { prefixes += page; });
        return prefixes;
    });
}

QCoro::Task<qint64> PrefixStore::writePrefixesFile(QString path) const {
    // One job on the database's thread reads the pages and streams each into the file, so no
    // more than one page is ever held, however many prefixes are stored.
    return database_->run([path = std::move(path)](SqlConnection& connection) {
        qint64 written = 0;
        const QString error = writeReplacingFile(path, [&](QIODevice& file) {
            forEachPrefixPage(connection, [&](const QStringList& page) {
                QByteArray bytes;
                for (const QString& prefix : page) {
                    if (prefix.isEmpty())
                        continue;
                    if (written++ > 0)
                        bytes += '\n';
                    bytes += prefix.toUtf8();
                }
                file.write(bytes);
            });
        });
        if (!error.isEmpty())
            throw ExportError(error);
        return written;
    });
}

QCoro::Task<void> PrefixStore::rememberLastBatch(QString leftWords, QString rightWords) {
    return database_->transaction(
        [left = std::move(leftWords), right = std::move(rightWords)](SqlConnection& connection) {
            writeSetting(connection, QStringLiteral("history_dicts_cache"),
                         compactJson(QJsonObject{{QStringLiteral("leftWords"), left},
                                                 {QStringLiteral("rightWords"), right}}));
            bool emptied = false;
            forEachPrefixPage(connection, [&](const QStringList& page) {
                if (!std::exchange(emptied, true))
                    connection.exec(QStringLiteral("DELETE FROM history_prefixes"));
                insertNormalForms(connection, QStringLiteral("history_prefixes"), page);
            });
        });
}

QCoro::Task<QStringList> PrefixStore::readHistoryPrefixes() const {
    return database_->run([](SqlConnection& connection) {
        SqlStatement select =
            connection.prepare(QStringLiteral("SELECT prefix FROM history_prefixes ORDER BY id"));
        QStringList prefixes;
        while (select.step())
            prefixes.append(select.text(0));
        return prefixes;
    });
}

} // namespace kelvarn
