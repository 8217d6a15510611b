#pragma once

#include <QString>

#include <stdexcept>

namespace kelvarn {

// Why a list could not be read; the screens show "导入失败: " followed by message().
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kelvarn
