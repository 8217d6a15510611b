// Reading the lists users import: a TXT file of 1,000,000 lines (goal: at most 1 s) and an XLSX
// workbook of 1,000,000 shared-string cells (goal: at most 4 s and 400 MB peak memory). Run the
// workbook's peak_rss_mb counts from the moment it was written, so it is the reading's own.
#include "files/NameList.h"
#include "support/ResidentMemory.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <zip.h>

namespace {

constexpr int kNames = 1'000'000;

QString nameAt(int i) {
    return QStringLiteral("name%1.com").arg(i);
}

// Makes the peak figure start again from what the process holds now.
void resetPeakResident() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void addPart(zip_t* archive, const char* name, const QByteArray& text) {
    zip_source_t* source =
        zip_source_buffer(archive, text.constData(), static_cast<zip_uint64_t>(text.size()), 0);
    zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
}

// One sheet of 1,000 rows × 1,000 cells, every cell a shared string.
void writeWorkbook(const QString& path) {
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst>";
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
    for (int row = 0; row < 1000; ++row) {
        sheet += "<row r=\"" + QByteArray::number(row + 1) + "\">";
        for (int column = 0; column < 1000; ++column) {
            const int index = row * 1000 + column;
            shared += "<si><t>" + nameAt(index).toUtf8() + "</t></si>";
            sheet += "<c t=\"s\"><v>" + QByteArray::number(index) + "</v></c>";
        }
        sheet += "</row>";
    }
    shared += "</sst>";
    sheet += "</sheetData></worksheet>";
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    addPart(archive, "xl/sharedStrings.xml", shared);
    addPart(archive, "xl/worksheets/sheet1.xml", sheet);
    zip_close(archive); // reads the buffers, so they must live until here
}

void BM_ReadMillionLineText(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < kNames; ++i)
        file.write(nameAt(i).toUtf8() + "\r\n");
    file.close();
    qsizetype names = 0;
    for (auto _ : state)
        names = QCoro::waitFor(kelvarn::readNameList(path, true)).size();
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_ReadMillionLineText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadMillionCellXlsx(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.xlsx"));
    writeWorkbook(path);
    resetPeakResident();
    qsizetype names = 0;
    for (auto _ : state)
        names = QCoro::waitFor(kelvarn::readNameList(path, true)).size();
    state.counters["names"] = static_cast<double>(names);
    state.counters["peak_rss_mb"] = kelvarn::bench::memoryMiB("VmHWM:");
}
BENCHMARK(BM_ReadMillionCellXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
