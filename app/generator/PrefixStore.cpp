#include "generator/PrefixStore.h"

#include "files/ExportFile.h"
#include "lookup/DomainName.h"
#include "storage/Database.h"
#include "storage/JsonText.h"
#include "storage/TextLines.h"

#include <QIODevice>
#include <QJsonObject>

#include <optional>
#include <utility>

namespace kelvarn {

namespace {

// Returns how many rows were added. A repeat is looked up and skipped before it is inserted: a
// refused insert would still use up an id and leave a gap, and the list pages are addressed by id
// while the ids run without one. (An INSERT ... SELECT WHERE NOT EXISTS on the same table does
// the same but copies each row through a temporary table, three times slower.)
qint64 insertNormalForms(SqlConnection& connection, const QString& table,
                         const QStringList& prefixes) {
    SqlStatement& stored = connection.cached(QStringLiteral("SELECT 1 FROM ") + table +
                                             QStringLiteral(" WHERE prefix = ?"));
    SqlStatement& insert = connection.cached(QStringLiteral("INSERT OR IGNORE INTO ") + table +
                                             QStringLiteral(" (prefix) VALUES (?)"));
    qint64 added = 0;
    for (const QString& prefix : prefixes) {
        const QString normal = normalizeDomainInput(prefix);
        if (normal.isEmpty())
            continue;
        stored.bind(1, normal);
        const bool repeat = stored.step();
        stored.reset();
        if (repeat)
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

// The id of the row at offset when the stored ids are proved to run without a gap, else nothing.
// Prefixes are only ever added, each with an id above every id used before (AUTOINCREMENT), and
// removed all at once; so while the lowest id stays the same the rows up to proof.last stay as
// they were, and a proof needs only the rows added since counted. A new lowest id is a new list.
std::optional<qint64> idAtOffset(SqlConnection& connection, PrefixStore::IdProof& proof,
                                 qint64 offset) {
    SqlStatement& bounds =
        connection.cached(QStringLiteral("SELECT (SELECT MIN(id) FROM generated_prefixes), "
                                         "(SELECT MAX(id) FROM generated_prefixes)"));
    const bool stored = bounds.step() && !bounds.isNull(0);
    const qint64 first = stored ? bounds.integer(0) : 0;
    const qint64 last = stored ? bounds.integer(1) : 0;
    bounds.reset();
    if (!stored)
        return std::nullopt;
    if (first != proof.first || last < proof.last)
        proof = {first, first - 1, true};
    if (proof.dense && last > proof.last) {
        SqlStatement& added = connection.cached(
            QStringLiteral("SELECT COUNT(*) FROM generated_prefixes WHERE id > ?"));
        added.bind(1, proof.last);
        proof.dense = added.step() && added.integer(0) == last - proof.last;
        added.reset();
    }
    proof.last = last;
    return proof.dense ? std::optional<qint64>(first + offset) : std::nullopt;
}

} // namespace

QStringList boxWords(const QString& text) {
    QStringList words = trimmedLines(text);
    words.removeDuplicates();
    return words;
}

PrefixStore::PrefixStore(std::shared_ptr<Database> database)
    : database_(std::move(database))
    , proof_(std::make_shared<IdProof>()) {}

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
    // A page found from its first id costs the same anywhere in the list; skipping rows with
    // OFFSET costs as many steps as rows skipped, which is the fallback when gaps are stored.
    return database_->run([limit, offset, proof = proof_](SqlConnection& connection) {
        const std::optional<qint64> firstId = idAtOffset(connection, *proof, offset);
        SqlStatement& select =
            firstId ? connection.cached(QStringLiteral("SELECT prefix FROM generated_prefixes "
                                                       "WHERE id >= ? ORDER BY id LIMIT ?"))
                    : connection.cached(QStringLiteral("SELECT prefix FROM generated_prefixes "
                                                       "ORDER BY id LIMIT ?2 OFFSET ?1"));
        select.bind(1, firstId.value_or(offset)).bind(2, limit);
        QStringList prefixes;
        while (select.step())
            prefixes.append(select.text(0));
        select.reset();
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
