// Throughput of batch inserts through the SQLite access layer, and what they cost the UI thread:
// 1,000,000 query-list rows go in through batches of 10,000, each batch one transaction of
// multi-row statements, while a 5 ms timer on the event loop records how late it fires. Goal:
// 500,000 rows/s or more with no timer firing more than 20 ms late.
#include "storage/Database.h"
#include "storage/SqlBulkInsert.h"
#include "storage/WorkspaceSchema.h"
#include "support/LatenessProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace kelvarn;

namespace {

constexpr int totalRows = 1'000'000;
constexpr int batchRows = 10'000;
constexpr int tickMs = 5;

QCoro::Task<qint64> insertAll(Database& db, const QStringList& names) {
    const QString suffix = QStringLiteral("com");
    for (qsizetype first = 0; first < names.size(); first += batchRows) {
        auto batch = [&names, &suffix, first](SqlConnection& c) {
            SqlBulkInsert insert(
                c, QStringLiteral("INSERT OR IGNORE INTO query_results (domain, suffix)"),
                QStringLiteral("(?, ?)"));
            const qsizetype end = std::min(first + batchRows, names.size());
            for (qsizetype i = first; i < end; ++i)
                insert.add({names[i], suffix});
            insert.finish();
        };
        co_await db.transaction(std::move(batch));
    }
    auto count = [](SqlConnection& c) {
        auto select = c.prepare(QStringLiteral("SELECT count(*) FROM query_results"));
        select.step();
        return select.integer(0);
    };
    co_return co_await db.run(std::move(count));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto db = QCoro::waitFor(Database::open(dir.filePath(QStringLiteral("bench.sqlite"))));
    auto migrate = [](SqlConnection& c) {
        WorkspaceSchema::migrate(c);
    };
    QCoro::waitFor(db->transaction(std::move(migrate)));

    // The names exist before the clock starts: what is measured is getting them into the file.
    QStringList names;
    names.reserve(totalRows);
    for (int i = 0; i < totalRows; ++i)
        names.append(QStringLiteral("name%1.com").arg(i));

    // On a shared machine the wall time depends on the load; the process CPU time does not.
    const std::clock_t cpuStart = std::clock();
    QElapsedTimer clock;
    clock.start();
    qint64 worstLateMs = 0;
    qint64 rows = 0;
    {
        const bench::LatenessProbe probe(tickMs);
        rows = QCoro::waitFor(insertAll(*db, names));
        worstLateMs = probe.worstMs();
    }
    const qint64 elapsedMs = clock.elapsed();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    QCoro::waitFor(db->close());

    const double rowsPerSecond =
        static_cast<double>(rows) * 1000.0 / static_cast<double>(std::max<qint64>(elapsedMs, 1));
    std::printf("rows: %lld in %lld ms = %.0f rows/s (goal 500000)\n", static_cast<long long>(rows),
                static_cast<long long>(elapsedMs), rowsPerSecond);
    std::printf("process CPU time: %.2f s = %.0f rows per CPU second\n", cpuSeconds,
                static_cast<double>(rows) / std::max(cpuSeconds, 0.001));
    std::printf("worst UI timer lateness: %lld ms (goal <= 20)\n",
                static_cast<long long>(worstLateMs));
    return rowsPerSecond >= 500000 && worstLateMs <= 20 ? 0 : 1;
}
