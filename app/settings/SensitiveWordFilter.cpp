/*
 * Keeps the current sensitive-word list and its matcher, loading them from the local store and
 * refreshing them from the backend. start runs load, then one sync, then an 8-hour timer that
 * repeats sync. loadOrThrow and syncOrThrow do the work; logFailure wraps them, so errors are
 * logged and the list stays as it was. Every new list goes through setWords, which builds a fresh
 * automaton.
 */
#include "settings/SensitiveWordFilter.h"

#include "service/BackendEndpoints.h"
#include "service/ExceptionText.h"
#include "settings/BuiltinWordList.h"
#include "settings/SensitiveWordStore.h"
#include "storage/SharedDatabase.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>

#include <chrono>
#include <exception>

namespace kelvarn {

namespace {

constexpr auto syncInterval = std::chrono::hours(8);
constexpr int fewestStoredWords = 3;

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

// Runs one step and logs its failure: a failed load or sync leaves the list as it was.
QCoro::Task<void> logFailure(QCoro::Task<void> step, const char* failureText) {
    std::exception_ptr error;
    try {
        co_await std::move(step);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << failureText << exceptionText(error);
}

} // namespace

SensitiveWordFilter::SensitiveWordFilter(DatabaseProvider database,
                                         DictionaryFetcher fetchDictionary, QObject* parent)
    : QObject(parent)
    , database_(std::move(database))
    , fetchDictionary_(std::move(fetchDictionary)) {
    syncTimer_.setInterval(syncInterval);
    // The returned task is not awaited; each timeout starts its own sync.
    connect(&syncTimer_, &QTimer::timeout, this, [this] { sync(); });
}

void SensitiveWordFilter::start() {
    startSequence();
}

QCoro::Task<void> SensitiveWordFilter::startSequence() {
    co_await load();
    // Not awaited: the timer starts while the first sync still runs. load never throws here, so a
    // failed load still leads to a sync.
    sync();
    syncTimer_.start();
}

QCoro::Task<void> SensitiveWordFilter::load() {
    return logFailure(loadOrThrow(), "加载敏感词失败:");
}

QCoro::Task<void> SensitiveWordFilter::loadOrThrow() {
    SensitiveWordStore store(database_());
    SensitiveWordStore::Contents stored = co_await store.read();
    // The stored version is kept even when the words fall back to the built-in list, so the next
    // sync asks from it.
    dictionaryVersion_ = stored.version;
    // Fewer than 3 stored words count as no usable copy: 2 stored words and a 500-word built-in
    // list rewrite the store with the 500.
    if (stored.words.size() >= fewestStoredWords) {
        setWords(std::move(stored.words));
        co_return;
    }
    QStringList builtin = readBuiltinWordList();
    // The write is skipped only when both lists are empty. An empty built-in list with 1 or 2
    // stored words clears those rows.
    if (!builtin.isEmpty() || !stored.words.isEmpty()) {
        // Argument copies live outside the co_await expression (GCC 12 destroys such
        // temporaries twice).
        auto replacing = store.replaceWords(builtin, nowSeconds());
        co_await std::move(replacing);
    }
    setWords(std::move(builtin));
}

QCoro::Task<void> SensitiveWordFilter::sync() {
    return logFailure(syncOrThrow(), "同步敏感词失败:");
}

QCoro::Task<void> SensitiveWordFilter::syncOrThrow() {
    auto fetching = fetchDictionary_(dictionaryVersion_);
    const ApiEnvelope reply = co_await std::move(fetching);
    if (!isServiceOk(reply))
        co_return;
    QStringList dictionary;
    for (const QJsonValue& entry : reply.value(QStringLiteral("Dict")).toArray())
        dictionary.append(entry.toVariant().toString());
    const QJsonValue versionValue = reply.value(QStringLiteral("Version"));
    // A numeric version such as 42 becomes "42"; any other value gives its string form, which is
    // empty when the value is absent.
    const QString version = versionValue.isDouble() ? QString::number(versionValue.toInteger())
                                                    : versionValue.toString();
    // An empty dictionary is taken as no change, not as an empty list.
    if (dictionary.isEmpty())
        co_return;

    SensitiveWordStore store(database_());
    auto replacingWords = store.replaceWords(dictionary, nowSeconds());
    co_await std::move(replacingWords);
    if (!version.isEmpty()) {
        auto replacingVersion = store.replaceVersion(version, nowSeconds());
        co_await std::move(replacingVersion);
        dictionaryVersion_ = version;
    }
    setWords(std::move(dictionary));
}

void SensitiveWordFilter::setWords(QStringList words) {
    words_ = std::move(words);
    // The automaton is rebuilt from the whole list on each change and never edited in place.
    automaton_ = std::make_shared<const SensitiveWordAutomaton>(words_);
}

bool SensitiveWordFilter::containsSensitiveWord(QStringView text) const {
    return automaton_ && automaton_->matches(text);
}

QStringList SensitiveWordFilter::filterSensitive(const QStringList& texts) const {
    // Returns the input unchanged when no list is loaded or the list has no non-empty word.
    if (!automaton_ || automaton_->isEmpty())
        return texts;
    QStringList kept;
    kept.reserve(texts.size());
    for (const QString& text : texts) {
        if (!automaton_->matches(text))
            kept.append(text);
    }
    return kept;
}

SensitiveWordFilter& SensitiveWordFilter::instance() {
    // A function-local static, constructed on the first call with the shared database handle and
    // the backend's dictionary request.
    static SensitiveWordFilter filter(
        [] { return SharedDatabase::handle(); },
        [](QString dictVersion) { return backend::sensitiveWords(std::move(dictVersion)); });
    return filter;
}

bool containsSensitiveWord(QStringView text) {
    return SensitiveWordFilter::instance().containsSensitiveWord(text);
}

QStringList filterSensitive(const QStringList& texts) {
    return SensitiveWordFilter::instance().filterSensitive(texts);
}

} // namespace kelvarn
