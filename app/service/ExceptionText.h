#pragma once

#include <QString>

#include <exception>

namespace kelvarn {

// The message of a caught failure, for the debug console.
inline QString exceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace kelvarn
