/*
 * Builds the save and open file dialogs that the export and import screens use, and awaits the
 * user's choice. Both builders create a QFileDialog on the heap and hand it to chooseFile.
 * chooseFile makes the dialog delete itself on close, records the first selected file on
 * acceptance, and awaits openAndAwait for the result code.
 */
#include "files/FileChoiceDialog.h"

#include "ui/DialogAwait.h"

#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace kelvarn {

namespace {

// For example, {"CSV 表格", {"csv", "txt"}} gives "CSV 表格 (*.csv *.txt)".
QString filterText(const FileTypeGroup& group) {
    QStringList patterns;
    for (const QString& extension : group.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return group.label + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// Opens the prepared dialog (window-modal, never exec()) and gives the one chosen file.
QCoro::Task<std::optional<QString>> chooseFile(QFileDialog* prepared) {
    // The dialog deletes itself on close, so it is held through a QPointer and is not touched
    // after the await.
    QPointer<QFileDialog> dialog = prepared;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    std::optional<QString> chosen;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&chosen, dialog] {
        const QStringList files = dialog->selectedFiles();
        // An empty or missing first entry counts as no choice, so chosen stays nothing.
        if (!files.isEmpty() && !files.first().isEmpty())
            chosen = files.first();
    });
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // A missing result code or any code other than Accepted gives nothing, even if chosen was set.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

} // namespace

QCoro::Task<std::optional<QString>> showExportSaveDialog(QWidget* parent, FileTypeGroup group,
                                                         QString suggestedName,
                                                         QString confirmText) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("exportSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(filterText(group));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(suggestedName);
    // A confirm text comes with permission to create folders; without one the dialog keeps both
    // as the system has them, apart from making folders.
    if (!confirmText.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, confirmText);
    dialog->setOption(QFileDialog::ReadOnly, confirmText.isEmpty());
    return chooseFile(dialog);
}

QCoro::Task<std::optional<QString>> showImportOpenDialog(QWidget* parent, FileTypeGroup group) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("importOpenDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(filterText(group));
    return chooseFile(dialog);
}

} // namespace kelvarn
