/*
 * Looks up one stored row by id and, when it is a dictionary rather than a group, writes its
 * content as UTF-8 to the chosen path.
 */
#include "generator/DictionaryExport.h"

#include "files/ExportFile.h"
#include "generator/DictionaryStore.h"

namespace kelvarn {

QCoro::Task<bool> exportDictionary(const DictionaryStore& store, qint64 id, QString path) {
    const std::optional<DictionaryRow> row = co_await store.getDictionary(id);
    if (!row || row->isGroup())
        co_return false;
    QCoro::Task<void> writing = writeExportFile(std::move(path), row->content.toUtf8());
    co_await std::move(writing);
    co_return true;
}

} // namespace kelvarn
