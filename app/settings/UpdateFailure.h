#pragma once

#include <QString>

#include <stdexcept>

namespace kelvarn {

// The update steps report a failure as std::runtime_error carrying the UTF-8 text the user sees.
[[noreturn]] inline void failUpdate(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace kelvarn
