/*
 * Tabulates inputs to normalizeDate against the text it returns. ISO layouts come back as date
 * plus hours and minutes, with any zone converted to UTC. Out-of-range parts roll forward, other
 * recognised layouts come back as a bare date, and unrecognised input comes back unchanged.
 */
#include "lookup/DateNormalizer.h"

#include <gtest/gtest.h>

using namespace kelvarn;

// "Sept" is not read as a month, so that input comes back exactly as given, like "before 2001" and
// the empty string.
TEST(DateNormalizer, ReadsTheLayoutsOfRegistries) {
    const std::pair<const char*, const char*> cases[] = {
        // ISO 8601, extended and basic, with and without a zone
        {"2020-05-01T10:20:30Z", "2020-05-01 10:20"},
        {"2024-01-15", "2024-01-15 00:00"},
        {"20240115", "2024-01-15 00:00"},
        {"2003-03-11 12:00:00", "2003-03-11 12:00"},
        {"2019-07-15T20:30:40.0Z", "2019-07-15 20:30"},
        {"2024-01-15T10:00:00+08:00", "2024-01-15 02:00"},
        {"2024-01-15T23:30:00-0130", "2024-01-16 01:00"},
        {"2024-01-15T10", "2024-01-15 10:00"},
        {"  2024-01-15T10:20  ", "2024-01-15 10:20"},
        // out-of-range parts roll over
        {"2023-02-30", "2023-03-02 00:00"},
        {"2023-13-01", "2024-01-01 00:00"},
        // other layouts
        {"2024/1/5", "2024-01-05"},
        {"2024.01.05 10:00:00 CST", "2024-01-05"},
        {"20240105xyz", "2024-01-05"},
        {"05/01/2024", "2024-05-01"},
        {"13/01/2024", "2024-01-13"},
        {"15-Jan-2024", "2024-01-15"},
        {"5 march 2024", "2024-03-05"},
        {"January 5, 2024", "2024-01-05"},
        {"Sept 5, 2024", "Sept 5, 2024"},
        {"before 2001", "before 2001"},
        {"", ""},
    };
    // Failures print the input; e.g. 23:30 at -01:30 adds 1:30 and crosses into the next day at
    // 01:00.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normalizeDate(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}
