#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace kelvarn {

class Database;

// The local copy of the sensitive-word list in the shared database's `sensitive_words` table:
// word rows (word_type 0) and one dictionary-version row (word_type 99), every text in its
// enciphered stored form. Deciphering and enciphering happen on the database worker.
class SensitiveWordStore {
public:
    struct Contents {
        QStringList words; // deciphered, empty results dropped
        QString version;   // deciphered, empty when none is stored
    };

    explicit SensitiveWordStore(std::shared_ptr<Database> database);

    QCoro::Task<Contents> read();
    // Replaces every word row with the non-empty given words, in one transaction.
    QCoro::Task<void> replaceWords(QStringList words, qint64 createTime);
    QCoro::Task<void> replaceVersion(QString version, qint64 createTime);

private:
    // Replaces every row of the given word_type with one row per text, in one transaction.
    QCoro::Task<void> replaceRows(int type, QStringList texts, qint64 createTime);

    std::shared_ptr<Database> database_;
};

} // namespace kelvarn
