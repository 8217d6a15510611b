#pragma once

#include <QDir>
#include <QString>

#include <stdexcept>

namespace kelvarn {

// A folder or file of the local storage that could not be created, moved or removed. The message
// is the user-facing text and names the path in the platform's own form.
class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }

    static FileSystemError cannotCreate(const QString& path) {
        return FileSystemError(QStringLiteral("无法创建文件夹: ") + QDir::toNativeSeparators(path));
    }
    static FileSystemError cannotRemove(const QString& path) {
        return FileSystemError(QStringLiteral("无法删除: ") + QDir::toNativeSeparators(path));
    }
    static FileSystemError cannotMove(const QString& from, const QString& to) {
        return FileSystemError(
            QStringLiteral("无法移动 %1 到 %2")
                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    }
};

} // namespace kelvarn
