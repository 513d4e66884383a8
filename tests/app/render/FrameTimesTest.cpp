/*
 * Checks nearest-rank percentiles, the maximum and the text histogram of recorded frame times,
 * using small sets whose ranks can be counted by hand.
 */
#include "app/render/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

using App::FrameTimes;

TEST(FrameTimes, NearestRankPercentilesAndTheMaximum) {
    FrameTimes times;
    // With no samples the percentile is 0 rather than an error.
    EXPECT_EQ(times.Percentile(50), 0.0);
    // 1..100 ms in a scrambled order.
    for (int i = 0; i < 100; ++i)
        times.Add(static_cast<double>((i * 37) % 100 + 1));
    // 37 and 100 share no factor, so the products modulo 100 hit each of 0 to 99 once.
    EXPECT_EQ(times.Count(), 100u);
    EXPECT_EQ(times.Percentile(50), 50.0);
    EXPECT_EQ(times.Percentile(90), 90.0);
    EXPECT_EQ(times.Percentile(99), 99.0);
    EXPECT_EQ(times.Percentile(0), 1.0);
    EXPECT_EQ(times.Max(), 100.0);
    times.Add(1000.0);
    EXPECT_EQ(times.Percentile(100), 1000.0);
    // With 101 samples the median's rank is 50.5 rounded up, so the 51st value, 51 ms.
    EXPECT_EQ(times.Percentile(50), 51.0);
}

TEST(FrameTimes, ReportCountsEveryFrameInItsBucket) {
    FrameTimes times;
    for (double ms : {4.1, 4.2, 4.4, 5.9, 12.3})
        times.Add(ms);
    const std::string report = times.Report(10);
    // Of five samples p50 takes the third, 4.4, while p90 and p99 both round up to the fifth,
    // 12.3.
    EXPECT_EQ(report.rfind("p50 4.40 ms, p90 12.30 ms, p99 12.30 ms, max 12.30 ms", 0), 0u) << report;
    // Nine 1 ms buckets from 4 ms hold 3, 1, 0, ... 0, 1 frames.
    EXPECT_NE(report.find("4.0-5.0"), std::string::npos) << report;
    EXPECT_NE(report.find(" 3\n"), std::string::npos) << report;
    EXPECT_NE(report.find("12.0-13.0"), std::string::npos) << report;
    size_t counted = 0;
    // Skips the summary line and adds up the last word of each following line. Every such line
    // must end in a number, as `stoul` throws otherwise, even on the empty line a trailing newline
    // would leave.
    for (size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1)) {
        const size_t end = report.find('\n', at + 1);
        const std::string line =
            report.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        counted += std::stoul(line.substr(line.find_last_of(' ') + 1));
    }
    EXPECT_EQ(counted, times.Count());
}

} // namespace
