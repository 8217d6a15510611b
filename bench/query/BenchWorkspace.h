#pragma once

#include "query/QueryListStore.h"
#include "storage/WorkspaceDatabase.h"

#include <QTemporaryDir>

#include <optional>

namespace kelvarn::bench {

inline const QString kBenchUid = QStringLiteral("7");
inline const QString kBenchWorkspace = QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e");

// A fresh workspace in a temporary application folder, with its query list.
struct BenchWorkspace {
    BenchWorkspace();
    ~BenchWorkspace();

    QTemporaryDir dir;
    WorkspaceDatabase workspace;
    std::optional<QueryListStore> store;
};

// n names over three suffixes (com, cn, top), interleaved as the generator makes them.
QStringList benchNames(int count);

} // namespace kelvarn::bench
