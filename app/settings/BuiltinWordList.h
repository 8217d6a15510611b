#pragma once

#include <QStringList>

namespace kelvarn {

// The packaged list (:/assets/sw.dat): trimmed, non-empty lines of the deciphered asset. A
// missing or undecipherable asset is logged and gives an empty list.
QStringList readBuiltinWordList();

} // namespace kelvarn
