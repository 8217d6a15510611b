#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

class DictionaryStore;

// The dictionary TXT export: the stored content of the dictionary, unchanged, as UTF-8 without a
// byte-order mark, replacing the file at path (the path is used as chosen). False when there is
// no dictionary with that id; throws ExportError when the file cannot be written, leaving an
// earlier file whole.
QCoro::Task<bool> exportDictionary(const DictionaryStore& store, qint64 id, QString path);

} // namespace kelvarn
