/*
 * Opens and closes a throwaway workspace for the query benchmarks, and builds the name lists they
 * read.
 */
#include "BenchWorkspace.h"

#include "storage/AppDataDir.h"

#include <QCoro/QCoroTask>

namespace kelvarn::bench {

BenchWorkspace::BenchWorkspace()
    : workspace(kBenchUid, kBenchWorkspace) {
    setAppDataDirOverride(dir.path());
    QCoro::waitFor(workspace.open());
    store.emplace(workspace.database());
}

BenchWorkspace::~BenchWorkspace() {
    // The store is released first because it was built on the workspace's database, which close
    // ends.
    store.reset();
    QCoro::waitFor(workspace.close());
}

QStringList benchNames(int count) {
    static const QString suffixes[] = {QStringLiteral(".com"), QStringLiteral(".cn"),
                                       QStringLiteral(".top")};
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("name%1").arg(i / 3) + suffixes[i % 3]);
    return names;
}

} // namespace kelvarn::bench
