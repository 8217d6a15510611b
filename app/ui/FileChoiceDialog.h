#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelvarn {

struct FileChoice {
    bool save = false;
    QString typeLabel;      // e.g. "TXT 前缀列表"
    QStringList extensions; // without dots
    QString suggestedName;  // save only
    QString confirmLabel;   // e.g. "保存"; the system's own when empty
};

// The system's file dialog, opened window-modal and awaited: the chosen path, or nothing.
// objectName "exportSaveDialog" or "importOpenDialog".
QCoro::Task<std::optional<QString>> chooseFile(QWidget* parent, FileChoice choice);

// The notice after a written export: "导出成功：" and the path, with "打开文件" to open it; what
// goes wrong while opening is told in a notice of the same window.
void announceExport(QWidget* context, const QString& path);

// Tests answer the dialog themselves: while set, chooseFile asks this instead of opening one.
using FileChoiceAnswer = std::function<std::optional<QString>(const FileChoice&)>;
void answerFileChoicesWith(FileChoiceAnswer answer);

} // namespace kelvarn
