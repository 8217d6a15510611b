#pragma once

#include <QString>

#include <stdexcept>

namespace kelvarn {

// An operation asked of a store that is not in a state to do it (a database not open yet, no
// workspace chosen). The message is the user-facing text.
class StateError : public std::runtime_error {
public:
    explicit StateError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kelvarn
