// separateDomains over 1,000,000 names (letters, digits, mixes and Chinese, under common
// suffixes, with 5 % repeats), with a category, an exclusion, a length range and two suffixes
// chosen. Goal: at most 1.5 s per run.
#include "separation/SeparateDomains.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Seed 7 makes every run produce the same names. kind draws 0 to 19: a 0 (5 %) repeats the name at
// i / 2, always already present because exactly one name is appended per iteration and the isEmpty
// check covers i = 0.
QStringList generatedNames(int count) {
    std::mt19937 random(7);
    const QStringList suffixes{u".com"_qs,    u".cn"_qs,  u".net"_qs,
                               u".com.cn"_qs, u".xyz"_qs, u".中国"_qs};
    const QString alphabet = u"abcdefghijklmnopqrstuvwxyz0123456789-"_qs;
    std::uniform_int_distribution<int> length(2, 10);
    std::uniform_int_distribution<qsizetype> letter(0, alphabet.size() - 1);
    // 2,001 code points from U+4E00 onward.
    std::uniform_int_distribution<int> hanzi(0x4E00, 0x4E00 + 2000);
    std::uniform_int_distribution<qsizetype> suffix(0, suffixes.size() - 1);
    std::uniform_int_distribution<int> kind(0, 19);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int pick = kind(random);
        if (pick == 0 && !names.isEmpty()) {
            names.append(names.at(i / 2));
            continue;
        }
        QString name;
        const int size = length(random);
        for (int j = 0; j < size; ++j)
            name.append(pick < 4 ? QChar(hanzi(random)) : alphabet.at(letter(random)));
        // Each name gets one of the six suffixes, chosen uniformly.
        names.append(name + suffixes.at(suffix(random)));
    }
    return names;
}

void BM_SeparateMillionNames(benchmark::State& state) {
    kelvarn::SeparationRequest request;
    // Generation happens before the loop, so only separateDomains is timed.
    request.domains = generatedNames(1'000'000);
    request.classTypes = {2, 3};
    request.excludeChar = u"4,-"_qs;
    request.minLength = 3;
    request.maxLength = 8;
    request.domainsTld = u".com,.cn"_qs;
    qsizetype kept = 0;
    for (auto _ : state)
        kept = kelvarn::separateDomains(request).size();
    state.counters["names_kept"] = static_cast<double>(kept);
    // kIsIterationInvariantRate multiplies 1,000,000 by the iterations and divides by the time,
    // giving names per second.
    state.counters["names_per_s"] = benchmark::Counter(
        static_cast<double>(request.domains.size()), benchmark::Counter::kIsIterationInvariantRate);
}
// MinTime 3.0 repeats the run until at least 3 s have been measured.
BENCHMARK(BM_SeparateMillionNames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

// Supplies main for this benchmark binary.
BENCHMARK_MAIN();
