#include "query/QueryExportDialog.h"

#include "ui/DialogAwait.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace kelvarn {

QCoro::Task<std::optional<QString>> askQueryExportPath(QWidget* parent, ExportFormat format) {
    const QString extension = extensionOf(format);
    const QString suggested = QStringLiteral("whois_query_") +
                              exportStamp(QDateTime::currentDateTime()) + u'.' + extension;
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog->setNameFilter((format == ExportFormat::Txt ? QStringLiteral("TXT 域名列表")
                                                       : QStringLiteral("CSV 表格")) +
                          QStringLiteral(" (*.") + extension + u')');
    dialog->selectFile(QDir::home().filePath(suggested));
    std::optional<QString> path;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&path, dialog] {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty())
            path = files.first();
    });
    const std::optional<int> code = co_await openAndAwait(*dialog);
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return path;
}

} // namespace kelvarn
