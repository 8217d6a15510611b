// How fast the registry readings go: real replies of many registries read as a lookup reads
// them, and the second reading alone over replies at the 1 MiB size limit that no rule answers.
#include "RegistryReplyFiles.h"

#include "lookup/LookupResult.h"
#include "lookup/RegistryReplyReader.h"
#include "lookup/WhoisReplyReader.h"

#include <QDir>
#include <QList>

#include <benchmark/benchmark.h>

namespace {

struct RegistryReply {
    QByteArray bytes;
    QString suffix;
};

QList<RegistryReply> registryReplies() {
    QList<RegistryReply> replies;
    for (const QString& file :
         QDir(registryReplyPath(QString())).entryList({QStringLiteral("*.txt")}))
        replies.append({registryBytes(file), file.left(file.indexOf(u'-'))});
    return replies;
}

void readRegistryReplies(benchmark::State& state) {
    const QList<RegistryReply> replies = registryReplies();
    for (auto _ : state) {
        for (const RegistryReply& reply : replies) {
            const kelvarn::LookupResult result =
                kelvarn::readWhoisReply(kelvarn::decodeWhoisReply(reply.bytes), reply.suffix);
            benchmark::DoNotOptimize(result.regStatus);
        }
    }
    state.SetItemsProcessed(state.iterations() * replies.size());
}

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

BENCHMARK(readRegistryReplies)->Unit(benchmark::kMicrosecond);
BENCHMARK(readLargeUnansweredReply)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
