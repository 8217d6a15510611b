#pragma once

#include "service/ApiEnvelope.h"
#include "settings/SensitiveWordAutomaton.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace kelvarn {

class Database;

// The list of words that must not appear in names and texts fed into the tool. It starts from the
// packaged list, keeps a copy in the shared database and follows the backend's dictionary, which
// it asks at start and every 8 hours. Callers that ask before the first load see an empty list.
class SensitiveWordFilter : public QObject {
    Q_OBJECT
public:
    // The shared database handle; throws when it is not open.
    using DatabaseProvider = std::function<std::shared_ptr<Database>()>;
    // Asks the backend for the dictionary, passing the known version (empty when none).
    using DictionaryFetcher = std::function<QCoro::Task<ApiEnvelope>(QString dictVersion)>;

    SensitiveWordFilter(DatabaseProvider database, DictionaryFetcher fetchDictionary,
                        QObject* parent = nullptr);

    // The process-wide filter over the shared database and the backend.
    static SensitiveWordFilter& instance();

    // Load, then sync in the background and again every 8 hours for the life of the process.
    void start();
    QCoro::Task<void> load();
    QCoro::Task<void> sync();

    bool containsSensitiveWord(QStringView text) const;
    // The entries free of listed words, in their order.
    QStringList filterSensitive(const QStringList& texts) const;

    const QStringList& words() const { return words_; }
    const QString& dictionaryVersion() const { return dictionaryVersion_; }
    // Replaces the list and rebuilds the matcher in one step.
    void setWords(QStringList words);

private:
    QCoro::Task<void> startSequence();
    QCoro::Task<void> loadOrThrow();
    QCoro::Task<void> syncOrThrow();

    DatabaseProvider database_;
    DictionaryFetcher fetchDictionary_;
    QStringList words_;
    QString dictionaryVersion_;
    std::shared_ptr<const SensitiveWordAutomaton> automaton_;
    QTimer syncTimer_;
};

bool containsSensitiveWord(QStringView text);
QStringList filterSensitive(const QStringList& texts);

} // namespace kelvarn
