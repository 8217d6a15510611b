#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace kelvarn {

// One entry of a file dialog's type list, e.g. {"CSV 表格", {"csv"}}.
struct FileTypeGroup {
    QString label;
    QStringList extensions;
};

// The system's save dialog with one type group and a suggested file name (in the documents
// folder); confirmText, when given, labels the confirm button and folders may be created. The
// chosen path, or nothing when cancelled. objectName "exportSaveDialog".
QCoro::Task<std::optional<QString>> showExportSaveDialog(QWidget* parent, FileTypeGroup group,
                                                         QString suggestedName,
                                                         QString confirmText = {});

// The system's dialog for opening one existing file of the group. objectName "importOpenDialog".
QCoro::Task<std::optional<QString>> showImportOpenDialog(QWidget* parent, FileTypeGroup group);

} // namespace kelvarn
