/*
 * Wraps the system file dialog in an awaitable call and posts the notice after an export; a test
 * hook can answer in place of the dialog.
 */
#include "ui/FileChoiceDialog.h"

#include "ui/DialogAwait.h"
#include "ui/NoticeBar.h"
#include "ui/OpenExportedFile.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace kelvarn {

namespace {

// A function-local static, so the hook exists before any call and is shared by the whole process.
FileChoiceAnswer& testAnswer() {
    static FileChoiceAnswer answer;
    return answer;
}

QString nameFilter(const FileChoice& choice) {
    QStringList patterns;
    for (const QString& extension : choice.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // For example, typeLabel "TXT 前缀列表" with extensions {"txt", "csv"} gives "TXT 前缀列表 (*.txt
    // *.csv)".
    return choice.typeLabel + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

void announceExport(QWidget* context, const QString& path) {
    // The open action may run long after this call, so the window is held by a QPointer and the
    // failure notice is dropped if the window is gone.
    const QPointer<QWidget> window = context->window();
    const auto open = [window, path] {
        openExportedFile(path, [window](const QString& message) {
            if (window)
                NoticeBar::post(window, Notice{message, Notice::kHint, true, {}, {}});
        });
    };
    NoticeBar::post(context, Notice{QStringLiteral("导出成功：") + path, Notice::kAction, false,
                                    QStringLiteral("打开文件"), open});
}

void answerFileChoicesWith(FileChoiceAnswer answer) {
    testAnswer() = std::move(answer);
}

QCoro::Task<std::optional<QString>> chooseFile(QWidget* parent, FileChoice choice) {
    // While a hook is set, it decides the result and no dialog is created.
    if (testAnswer())
        co_return testAnswer()(choice);
    // A QPointer because the dialog deletes itself on close.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    dialog->setObjectName(choice.save ? QStringLiteral("exportSaveDialog")
                                      : QStringLiteral("importOpenDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setNameFilter(nameFilter(choice));
    if (choice.save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // A save dialog starts in the user's Documents folder with the suggested name filled in.
        dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog->selectFile(choice.suggestedName);
    } else {
        // An open dialog accepts only a file that already exists.
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (!choice.confirmLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, choice.confirmLabel);
    // The dialog deletes itself once closed, so the choice is taken when it is accepted.
    std::optional<QString> chosen;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&chosen, dialog] {
        const QStringList files = dialog->selectedFiles();
        // An empty selection or an empty first path leaves chosen unset, so the call yields
        // nothing.
        if (!files.isEmpty() && !files.first().isEmpty())
            chosen = files.first();
    });
    const std::optional<int> result = co_await openAndAwait(*dialog);
    // Cancelling, or the dialog being destroyed, yields nothing.
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

} // namespace kelvarn
