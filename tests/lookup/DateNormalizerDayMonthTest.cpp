#include "lookup/DateNormalizer.h"

#include <gtest/gtest.h>

using namespace kelvarn;

// A slash date names its month first when the first number can be a month (12 at most) and its
// day first otherwise; 12 and 13 are the edge.
TEST(DateNormalizer, SlashDatesPutTheMonthFirstWhenItCanBeOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"12/05/2024", "2024-12-05"}, {"12-31-2024", "2024-12-31"}, {"12.1.2024", "2024-12-01"},
        {"13/05/2024", "2024-05-13"}, {"13.12.2024", "2024-12-13"}, {"31/12/2024", "2024-12-31"},
        {"11/05/2024", "2024-11-05"}, {"1/2/2024", "2024-01-02"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normalizeDate(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}
