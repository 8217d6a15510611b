#pragma once

#include <QString>

#include <stdexcept>

namespace kelvarn {

// A caller passed a value the operation refuses (a blank name, an id that is not one of ours).
// The message is the user-facing text.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kelvarn
