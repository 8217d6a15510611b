// How long the second reading of a reply takes at the 1 MiB size limit when no rule answers.
#include "lookup/LookupResult.h"
#include "lookup/RegistryReplyReader.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MaxReply = 1024 * 1024;

// Replies as big as a server may send, in the shapes that make a line reader work hardest.
QString largeReply(int shape) {
    QString unit;
    switch (shape) {
    case 0: // many labelled lines, none of them a known label
        unit = QStringLiteral("Remark-%1: nothing here to read\n");
        break;
    case 1: // many lines that open blocks, each followed by an indented line
        unit = QStringLiteral("Block %1:\n   value without a known label\n");
        break;
    case 2: // many name servers under a known label
        unit = QStringLiteral("nserver: ns%1.example.net\n");
        break;
    default: // one line without an end
        unit = QStringLiteral("x: %1 ");
        break;
    }
    QString reply;
    for (int i = 0; reply.size() < MaxReply; ++i)
        reply += unit.arg(i);
    reply.truncate(MaxReply);
    return reply;
}

void readLargeUnansweredReply(benchmark::State& state) {
    const QString reply = largeReply(int(state.range(0)));
    for (auto _ : state) {
        kelvarn::LookupResult result;
        kelvarn::readRegistryReply(reply, QStringLiteral("de"), result);
        benchmark::DoNotOptimize(result.regStatus);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}

} // namespace

BENCHMARK(readLargeUnansweredReply)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
