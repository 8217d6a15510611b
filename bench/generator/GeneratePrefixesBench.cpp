// Generating 1,000 × 1,000 prefixes with a 10,000-word sensitive list, stored in the workspace,
// while a 5 ms timer runs on the same event loop. Goals: at most 3 s, and the loop never more
// than 50 ms late.
#include "generator/PrefixGeneration.h"
#include "generator/PrefixStore.h"
#include "settings/SensitiveWordAutomaton.h"
#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "support/LatenessProbe.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using namespace kelvarn;

namespace {

// Makes count words of letters a to z, each with a length drawn uniformly from minLength to
// maxLength inclusive.
QStringList randomWords(std::mt19937& random, int count, int minLength, int maxLength) {
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter(0, 25);
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word;
        for (int j = length(random); j > 0; --j)
            word.append(QChar(u'a' + letter(random)));
        words.append(word);
    }
    return words;
}

void BM_GenerateMillionPrefixes(benchmark::State& state) {
    // The fixed seed gives every run the same lists. Left, right and the sensitive words come from
    // one generator in that order, so reordering these calls changes all three lists.
    std::mt19937 random(5);
    const QString left = randomWords(random, 1000, 3, 6).join(u'\n');
    const QString right = randomWords(random, 1000, 3, 6).join(u'\n');
    const SensitiveWordAutomaton sensitive(randomWords(random, 10'000, 5, 7));

    QTemporaryDir dir;
    // The override must come before the workspace opens, so the database is created in the
    // temporary folder.
    setAppDataDirOverride(dir.path());
    WorkspaceDatabase workspace(u"7"_qs, u"3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"_qs);
    QCoro::waitFor(workspace.open());
    {
        PrefixStore store(workspace.database());
        GenerationControl control;
        control.isSensitive = [&sensitive](QStringView text) {
            return sensitive.matches(text);
        };
        GenerationOutcome outcome;
        qint64 worstLateness = 0;
        for (auto _ : state) {
            // A new probe for each iteration measures only that generation. worstLateness keeps
            // the worst across both iterations.
            bench::LatenessProbe probe(5);
            outcome = QCoro::waitFor(generatePrefixes(store, left, right, control));
            worstLateness = std::max(worstLateness, probe.worstMs());
        }
        // The stored and filtered counts come from the last iteration's outcome.
        state.counters["stored"] = static_cast<double>(outcome.count);
        state.counters["filtered"] = static_cast<double>(outcome.filtered);
        state.counters["worst_lateness_ms"] = static_cast<double>(worstLateness);
    }
    QCoro::waitFor(workspace.close());
}
BENCHMARK(BM_GenerateMillionPrefixes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
