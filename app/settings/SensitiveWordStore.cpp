/*
 * Reads and rewrites the sensitive_words rows through jobs run by the database. read collects the
 * word rows in id order and the newest version row. replaceWords and replaceVersion both go
 * through replaceRows, which deletes every row of one word_type and inserts the new texts within a
 * single database transaction.
 */
#include "settings/SensitiveWordStore.h"

#include "settings/StoredTextCipher.h"
#include "storage/Database.h"
#include "storage/SqlBulkInsert.h"

namespace kelvarn {

namespace {
// These word_type values keep the word rows and the version row apart in the same table.
constexpr int wordType = 0;
constexpr int versionType = 99;
} // namespace

SensitiveWordStore::SensitiveWordStore(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

QCoro::Task<SensitiveWordStore::Contents> SensitiveWordStore::read() {
    auto job = [](SqlConnection& connection) {
        Contents contents;
        auto words = connection.prepare(
            QStringLiteral("SELECT word FROM sensitive_words WHERE word_type = ? ORDER BY id"));
        words.bind(1, wordType);
        while (words.step()) {
            QString word = StoredTextCipher::fromStored(words.text(0));
            if (!word.isEmpty())
                contents.words.append(std::move(word));
        }
        // With several version rows, the one with the highest id, the last one inserted, wins.
        auto version = connection.prepare(QStringLiteral(
            "SELECT word FROM sensitive_words WHERE word_type = ? ORDER BY id DESC LIMIT 1"));
        version.bind(1, versionType);
        if (version.step())
            contents.version = StoredTextCipher::fromStored(version.text(0));
        return contents;
    };
    co_return co_await database_->run(std::move(job));
}

QCoro::Task<void> SensitiveWordStore::replaceWords(QStringList words, qint64 createTime) {
    // Removes empty entries, because QString compares a null string and an empty string as equal.
    words.removeAll(QString());
    return replaceRows(wordType, std::move(words), createTime);
}

QCoro::Task<void> SensitiveWordStore::replaceVersion(QString version, qint64 createTime) {
    return replaceRows(versionType, {version}, createTime);
}

QCoro::Task<void> SensitiveWordStore::replaceRows(int type, QStringList texts, qint64 createTime) {
    // Jobs capture by reference: this frame outlives the awaited job, and GCC 12 may destroy a
    // job's captures twice when it travels through a temporary inside co_await.
    auto job = [type, &texts, createTime](SqlConnection& connection) {
        auto remove =
            connection.prepare(QStringLiteral("DELETE FROM sensitive_words WHERE word_type = ?"));
        // Old rows of this type are deleted first, so the table never holds two generations of one
        // type.
        remove.bind(1, type).exec();
        // The INTEGER columns store the number texts as integers.
        SqlBulkInsert insert(
            connection,
            QStringLiteral("INSERT INTO sensitive_words (word, word_type, create_time)"),
            QStringLiteral("(?, ?, ?)"));
        const QString typeText = QString::number(type);
        const QString timeText = QString::number(createTime);
        for (const QString& text : texts)
            insert.add({StoredTextCipher::toStored(text), typeText, timeText});
        insert.finish();
    };
    co_await database_->transaction(std::move(job));
}

} // namespace kelvarn
