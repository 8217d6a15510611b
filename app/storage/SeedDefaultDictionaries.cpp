/*
 * Fills the dictionaries table of a workspace connection, replacing its contents only when it
 * holds five rows or fewer. The seed database file is read into memory and opened read-only as an
 * in-memory SQLite database. Its dictionary rows are copied in one transaction with is_system set
 * to 1. Any DatabaseError during the copy, including an unreadable file, switches to writing two
 * group rows and one single-letter dictionary.
 */
#include "storage/SeedDefaultDictionaries.h"

#include "storage/Database.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

namespace kelvarn {

namespace {

// The seed is read straight from memory: no copy in a shared temporary folder that another
// process or user could swap under us.
void copySeedRows(SqlConnection& target, const QString& seedFile) {
    QFile file(seedFile);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("cannot read %1").arg(seedFile));
    QByteArray image = file.readAll();

    // image is declared first so it outlives seed, which reads the deserialized database from
    // image's buffer.
    SqlConnection seed(QStringLiteral(":memory:"));
    const int code =
        sqlite3_deserialize(seed.handle(), "main", reinterpret_cast<unsigned char*>(image.data()),
                            image.size(), image.size(), SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK)
        seed.raise(code);

    SqlTransaction batch(target);
    auto rows = seed.prepare(QStringLiteral("SELECT id, pid, name, content, content_num, sort, "
                                            "create_time, update_time FROM dictionary"));
    auto insert = target.prepare(QStringLiteral(
        "INSERT INTO dictionaries (id, pid, name, content, content_num, sort, create_time, "
        "update_time, is_system) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"));
    while (rows.step()) {
        // The eight selected columns map in order to parameters 1 to 8; is_system is the literal
        // 1.
        for (int column = 0; column < 8; ++column)
            insert.bind(column + 1, rows.value(column));
        insert.exec();
    }
    batch.commit();
}

void insertFallbackRows(SqlConnection& target) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto group = target.prepare(QStringLiteral("INSERT INTO dictionaries (pid, name, create_time, "
                                               "update_time, is_system) VALUES (0, ?, ?, 0, 0)"));
    group.bind(1, QStringLiteral("系统字典")).bind(2, now).exec();
    // Read before the second insert, so the letter dictionary's pid is the system group's row id.
    const qint64 systemGroup = target.lastInsertRowId();
    group.bind(1, QStringLiteral("自定义字典")).bind(2, now).exec();

    QStringList letters;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        letters << QString(QLatin1Char(letter));
    target
        .prepare(QStringLiteral(
            "INSERT INTO dictionaries (pid, name, content, content_num, create_time, update_time, "
            "is_system) VALUES (?, ?, ?, 26, ?, ?, 0)"))
        .bind(1, systemGroup)
        .bind(2, QStringLiteral("1位字母"))
        .bind(3, letters.join(u'\n'))
        .bind(4, now)
        .bind(5, now)
        .exec();
}

} // namespace

void seedDefaultDictionaries(SqlConnection& connection, const QString& seedFile) {
    auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) AS c FROM dictionaries"));
    count.step();
    // Six or more rows stay as they are; with five, all five are deleted and reseeded.
    if (count.integer(0) > 5)
        return;
    // The table is emptied before either the copy or the fallback writes.
    connection.exec(QStringLiteral("DELETE FROM dictionaries"));
    try {
        copySeedRows(connection, seedFile);
    } catch (const DatabaseError&) {
        insertFallbackRows(connection);
    }
}

} // namespace kelvarn
