// How long one core takes to read a 1 MiB reply shaped to make backtracking expressions slow
// (goal: at most 100 ms each).
#include "AdversarialReplies.h"

#include "lookup/WhoisReplyReader.h"

#include <benchmark/benchmark.h>

namespace {

void readAdversarialReply(benchmark::State& state) {
    const AdversarialShape& shape = adversarialShapes().at(state.range(0));
    const QByteArray bytes = shape.reply(shape.piecesWithin(1 << 20)).toUtf8();
    for (auto _ : state) {
        const kelvarn::LookupResult result =
            kelvarn::readWhoisReply(kelvarn::decodeWhoisReply(bytes), QStringLiteral("com"));
        benchmark::DoNotOptimize(result.regStatus);
    }
    state.SetLabel(shape.name);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(readAdversarialReply)
    ->DenseRange(0, static_cast<int>(adversarialShapes().size()) - 1)
    ->Unit(benchmark::kMillisecond);
