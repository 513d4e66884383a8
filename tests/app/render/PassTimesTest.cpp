/*
 * Checks that PassTimes ignores samples until enabled, then reports a median per pass and forgets
 * them on Reset.
 */
#include "app/render/PassTimes.h"

#include <gtest/gtest.h>

namespace {

using App::PassTimes;

TEST(PassTimes, BooksNothingWhileOff) {
    PassTimes passes;
    passes.Add("opaque", 3.0);
    EXPECT_EQ(passes.Report(), "");
}

TEST(PassTimes, ReportsEachPassMedianInTheOrderPassesFirstCame) {
    PassTimes passes;
    passes.SetEnabled(true);
    // Halved, the samples are 2, 0.5 and 1, so the median is 1.00 where a mean would give 1.17.
    for (double ms : {4.0, 1.0, 2.0}) {
        passes.Add("shadow map", ms / 2);
        passes.Add("opaque", ms);
    }
    passes.Add("ui", 0.25);
    EXPECT_EQ(passes.Report(), "shadow map 1.00, opaque 2.00, ui 0.25 ms");
    passes.Reset();
    passes.Add("ui", 1.0);
    EXPECT_EQ(passes.Report(), "ui 1.00 ms");
}

} // namespace
