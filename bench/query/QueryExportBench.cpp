// Exporting the query list at the size users reach: 1,000,000 rows written as a CSV table with
// every optional column. Goal: at most 2 s.
#include "BenchWorkspace.h"

#include "files/QueryExport.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

void BM_ExportMillionRowsCsv(benchmark::State& state) {
    BenchWorkspace bench;
    QCoro::waitFor(bench.store->addNames(benchNames(1000000)));
    const QStringList columns{u"createdDate"_qs, u"expiryDate"_qs, u"registrar"_qs,
                              u"registrant"_qs,  u"email"_qs,      u"domainStatus"_qs,
                              u"nameServers"_qs};
    const QString path = bench.dir.filePath(u"export.csv"_qs);
    for (auto _ : state)
        QCoro::waitFor(
            exportQueryRows(bench.workspace.database(), path, ExportFormat::Csv, {}, {}, columns));
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_ExportMillionRowsCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
