// How many WHOIS replies one core reads (decode, classify, extract) per second.
#include "ReplyMix.h"

#include "lookup/WhoisReplyReader.h"

#include <benchmark/benchmark.h>

namespace {

void readReplies(benchmark::State& state, const QList<MixedReply>& mix) {
    qint64 bytes = 0;
    for (const MixedReply& reply : mix)
        bytes += reply.bytes.size();
    for (auto _ : state) {
        for (const MixedReply& reply : mix) {
            const kelvarn::LookupResult result =
                kelvarn::readWhoisReply(kelvarn::decodeWhoisReply(reply.bytes), reply.suffix);
            benchmark::DoNotOptimize(result.regStatus);
        }
    }
    state.SetItemsProcessed(state.iterations() * mix.size());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["avg_reply_bytes"] = double(bytes) / double(mix.size());
}

void readMixedReplies(benchmark::State& state) {
    readReplies(state, replyMix());
}

// Replies that mostly need the registries' own texts and layouts.
void readRegistryReplies(benchmark::State& state) {
    readReplies(state, registryReplyMix());
}

} // namespace

BENCHMARK(readMixedReplies)->Unit(benchmark::kMicrosecond);
BENCHMARK(readRegistryReplies)->Unit(benchmark::kMicrosecond);
