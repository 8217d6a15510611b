#include "settings/SensitiveWordStore.h"

#include "settings/StoredTextCipher.h"
#include "storage/Database.h"

namespace kelvarn {

namespace {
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
    // Jobs capture by reference: this frame outlives the awaited job, and GCC 12 may destroy a
    // job's captures twice when it travels through a temporary inside co_await.
    auto job = [&words, createTime](SqlConnection& connection) {
        auto remove =
            connection.prepare(QStringLiteral("DELETE FROM sensitive_words WHERE word_type = ?"));
        remove.bind(1, wordType).exec();
        auto insert = connection.prepare(QStringLiteral(
            "INSERT INTO sensitive_words (word, word_type, create_time) VALUES (?, ?, ?)"));
        for (const QString& word : words) {
            if (word.isEmpty())
                continue;
            insert.bind(1, StoredTextCipher::toStored(word)).bind(2, wordType).bind(3, createTime);
            insert.exec();
            insert.reset();
        }
    };
    co_await database_->transaction(std::move(job));
}

QCoro::Task<void> SensitiveWordStore::replaceVersion(QString version, qint64 createTime) {
    auto job = [&version, createTime](SqlConnection& connection) {
        auto remove =
            connection.prepare(QStringLiteral("DELETE FROM sensitive_words WHERE word_type = ?"));
        remove.bind(1, versionType).exec();
        auto insert = connection.prepare(QStringLiteral(
            "INSERT INTO sensitive_words (word, word_type, create_time) VALUES (?, ?, ?)"));
        insert.bind(1, StoredTextCipher::toStored(version))
            .bind(2, versionType)
            .bind(3, createTime);
        insert.exec();
    };
    co_await database_->transaction(std::move(job));
}

} // namespace kelvarn
