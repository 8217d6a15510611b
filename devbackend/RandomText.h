#pragma once

#include <QString>

namespace kelvarn::devbackend {

// Texts drawn from the operating system's secure random source: tokens, codes, passwords.
QString randomHex(int bytes);
QString randomFrom(const QString& alphabet, int length);

} // namespace kelvarn::devbackend
