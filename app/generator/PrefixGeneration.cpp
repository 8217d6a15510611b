/*
 * Turns the two word boxes into prefixes and stores them in batches, giving the event loop regular
 * turns. generatePrefixes clears the store and walks the word pairs through a GenerationRun, which
 * normalizes, filters, samples and flushes full buffers. Progress goes out through the
 * GenerationControl callbacks, whose stop flag is read between candidates.
 */
#include "generator/PrefixGeneration.h"

#include "generator/PrefixStore.h"
#include "lookup/DomainName.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <utility>

namespace kelvarn {

namespace {

constexpr qsizetype kBatchSize = 10000;
constexpr qsizetype kSampleSize = 1000;
constexpr qint64 kYieldEvery = 50000;

// A zero-length timer wait resumes on a later event loop pass, so repaints and the stop button are
// handled during a run.
QCoro::Task<void> yieldToEventLoop() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// One run's buffers and counters.
class GenerationRun {
public:
    GenerationRun(PrefixStore& store, GenerationControl& control, qint64 estimate)
        : store_(store)
        , control_(control)
        , estimate_(estimate) {}

    // Candidates that normalize to nothing are skipped without being counted. The sensitive check
    // sees the raw candidate, not the normalized prefix.
    void offer(const QString& candidate) {
        const QString prefix = normalizeDomainInput(candidate);
        if (prefix.isEmpty())
            return;
        if (control_.isSensitive(candidate)) {
            ++filtered_;
            return;
        }
        // The sample holds only the first 1,000 accepted prefixes.
        if (sample_.size() < kSampleSize)
            sample_.append(prefix);
        buffer_.append(prefix);
        ++accepted_;
    }

    bool bufferFull() const { return buffer_.size() >= kBatchSize; }
    qint64 accepted() const { return accepted_; }
    qint64 filtered() const { return filtered_; }
    const QStringList& sample() const { return sample_; }
    bool hasBuffered() const { return !buffer_.isEmpty(); }

    QCoro::Task<void> flush(GenerationStatus& status) {
        QStringList batch = std::exchange(buffer_, {});
        // The table was emptied when the run began, so the rows added so far are its count; a
        // COUNT(*) after every batch would cost more the further the run goes.
        status.count += co_await store_.store(std::move(batch));
        status.status = QStringLiteral("后台生成前缀中");
        // Progress shows accepted candidates over the estimate. For example, it reads 20000 /
        // 60000 after the second full batch of a 300 by 200 run.
        status.detail =
            QString::number(accepted_) + QStringLiteral(" / ") + QString::number(estimate_);
        control_.onStatus(status);
        control_.onRowsChanged();
        co_await yieldToEventLoop();
    }

private:
    PrefixStore& store_;
    GenerationControl& control_;
    qint64 estimate_;
    QStringList buffer_;
    QStringList sample_;
    qint64 accepted_ = 0;
    qint64 filtered_ = 0;
};

} // namespace

QCoro::Task<GenerationOutcome> generatePrefixes(PrefixStore& store, QString leftText,
                                                QString rightText, GenerationControl& control) {
    // The flag is cleared here so that a stop left over from an earlier run does not end this one.
    control.stopRequested = false;
    GenerationStatus status{true, 0, false, QStringLiteral("准备生成..."), {}};
    control.onStatus(status);
    control.onRowsChanged();
    co_await yieldToEventLoop();

    const QStringList left = boxWords(leftText);
    const QStringList right = boxWords(rightText);
    // When one box is empty, its partner's words are used alone; otherwise the count is a 64-bit
    // product of the two, so 300 left and 200 right give 60,000.
    const qint64 estimate = left.isEmpty()    ? right.size()
                            : right.isEmpty() ? left.size()
                                              : qint64(left.size()) * right.size();
    if (estimate == 0) {
        // With both boxes empty, the default status clears the busy display and the store is left
        // untouched.
        control.onStatus({});
        co_return GenerationOutcome{true, false, 0, 0};
    }

    status.status = QStringLiteral("正在生成前缀");
    status.detail = QStringLiteral("约 ") + QString::number(estimate) + QStringLiteral(" 条前缀");
    control.onStatus(status);
    co_await yieldToEventLoop();
    status.status = QStringLiteral("正在清空旧数据");
    status.detail.clear();
    control.onStatus(status);
    co_await store.clear();
    co_await yieldToEventLoop();

    GenerationRun run(store, control, estimate);
    if (left.isEmpty()) {
        for (const QString& word : right) {
            if (control.stopRequested)
                break;
            run.offer(word);
            if (run.bufferFull())
                co_await run.flush(status);
        }
    } else {
        for (const QString& leftWord : left) {
            // When the right box is empty, the left word is offered alone and the inner loop does
            // nothing.
            if (right.isEmpty()) {
                if (control.stopRequested)
                    break;
                run.offer(leftWord);
                if (run.bufferFull())
                    co_await run.flush(status);
            }
            for (const QString& rightWord : right) {
                if (control.stopRequested)
                    break;
                run.offer(leftWord + rightWord);
                if (run.bufferFull())
                    co_await run.flush(status);
            }
            if (control.stopRequested)
                break;
            // This is checked once per left word, so it yields when the count then lands on a
            // multiple of 50,000, and on every left word while none have been accepted.
            if (run.accepted() % kYieldEvery == 0)
                co_await yieldToEventLoop();
        }
    }
    // After a stop the partial buffer is not flushed, so only the batches already written are
    // kept.
    const bool stopped = control.stopRequested;
    if (!stopped && run.hasBuffered())
        co_await run.flush(status);
    if (!run.sample().isEmpty())
        control.onSample(run.sample().join(u','));

    // The final count is read from the store, and hasGenerated is true only when it is above zero.
    const qint64 count = co_await store.count();
    status = {false,
              count,
              count > 0,
              (stopped ? QStringLiteral("已停止，保留 ") : QStringLiteral("生成完成，共 ")) +
                  QString::number(count) + QStringLiteral(" 条前缀"),
              {}};
    control.onStatus(status);
    control.onRowsChanged();
    co_return GenerationOutcome{false, stopped, count, run.filtered()};
}

} // namespace kelvarn
