// filterSensitive over 1,000,000 generated names with a 10,000-word list (mixed Latin and
// Chinese words of 3 to 7 characters). Reported as names per second.
#include "settings/SensitiveWordFilter.h"
#include "storage/Database.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

QString randomText(std::mt19937& random, int minLength, int maxLength, bool allowChinese) {
    std::uniform_int_distribution<int> length(minLength, maxLength);
    // Picks 0 to 25 map to 'a' to 'z' and 26 to 35 to digits: pick 30 gives '0' + 4 = '4'.
    std::uniform_int_distribution<int> letter(0, 35);
    std::uniform_int_distribution<int> hanzi(0x4E00, 0x4E00 + 400);
    // With allowChinese false the probability is 0, so names hold only letters and digits.
    std::bernoulli_distribution chinese(allowChinese ? 0.2 : 0.0);
    QString text;
    const int size = length(random);
    for (int i = 0; i < size; ++i) {
        if (chinese(random)) {
            text.append(QChar(hanzi(random)));
        } else {
            const int pick = letter(random);
            text.append(QChar(pick < 26 ? u'a' + pick : u'0' + pick - 26));
        }
    }
    return text;
}

void BM_FilterSensitive(benchmark::State& state) {
    // Seed 42 gives the same words and names on every run.
    std::mt19937 random(42);
    QStringList words;
    for (int i = 0; i < 10'000; ++i)
        words.append(randomText(random, 5, 7, true));
    QStringList names;
    for (int i = 0; i < 1'000'000; ++i)
        names.append(randomText(random, 6, 16, false));

    // The database getter returns nullptr and the request returns an empty envelope; the words
    // come from setWords instead.
    kelvarn::SensitiveWordFilter filter(
        []() -> std::shared_ptr<kelvarn::Database> { return nullptr; },
        [](QString) -> QCoro::Task<kelvarn::ApiEnvelope> { co_return kelvarn::ApiEnvelope(); });
    filter.setWords(words);
    qsizetype kept = 0;
    for (auto _ : state) {
        const QStringList result = filter.filterSensitive(names);
        kept = result.size();
        // Marks the result's data as used so the call is not optimized away.
        benchmark::DoNotOptimize(result.constData());
    }
    // kIsRate divides by the elapsed time, and names times iterations counts every name filtered,
    // giving names per second.
    state.counters["names_per_s"] = benchmark::Counter(static_cast<double>(names.size()) *
                                                           static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    // The count kept by the last iteration.
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_FilterSensitive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
