#pragma once

#include <QString>

namespace kelvarn {

// Outcome codes of a lookup. Codes 2 and 6 are not used; -1 marks a stored row not looked up yet.
namespace RegStatus {
inline constexpr int NotQueried = -1;
inline constexpr int Registered = 0;
inline constexpr int Available = 1;
inline constexpr int UnderAudit = 3;
inline constexpr int Reserved = 4;
inline constexpr int Failed = 5;
inline constexpr int UnsupportedSuffix = 7;
inline constexpr int Malformed = 8;
inline constexpr int RateLimited = 9;

// Whether a lookup that ended with code reached a usable answer from the registry: anything but
// a failed or rate-limited request.
inline constexpr bool isAnswered(int code) {
    return code != Failed && code != RateLimited;
}
} // namespace RegStatus

// The Chinese text of a code; any code without a text reads "未知".
QString statusText(int code);

} // namespace kelvarn
