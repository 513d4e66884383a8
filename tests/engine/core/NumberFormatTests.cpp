/*
 * Runs a table of values through fixed-decimal formatting and compares the text, then checks
 * infinity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/NumberFormat.h"

namespace {

TEST(NumberFormatTest, HalvesRoundAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // As a double, 0.35 lies just below 0.35 and must still give 0.4. -0.04 rounds to zero and
    // loses its sign.
    const Case cases[] = {
        {0.25, 1, "0.3"},   {0.35, 1, "0.4"},   {-0.25, 1, "-0.3"}, {1.0, 1, "1.0"}, {0.04, 1, "0.0"},
        {-0.04, 1, "0.0"},  {16.666, 1, "16.7"}, {12.5, 0, "13"},   {13.5, 0, "14"}, {-2.5, 0, "-3"},
        {0.5, 0, "1"},      {0.49, 0, "0"},      {59.9, 0, "60"},   {1e20, 1, "100000000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::FormatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(Engine::FormatFixed(INFINITY, 0), "inf");
}

} // namespace
