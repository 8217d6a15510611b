#pragma once

class QObject;

namespace kelvarn {

// With KELVARN_REPORT_FIRST_PAINT set, prints "first paint: login page" on standard error once
// the login page has painted for the first time, so that the start-up benchmark can time a real
// start of the program; without it, does nothing.
void reportFirstLoginPaint(QObject* application);

} // namespace kelvarn
