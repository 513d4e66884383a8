/*
 * Summarises recorded frame times as percentiles and a text histogram. Report() takes its headline
 * from Percentile() and Max(), then counts the times into equal buckets. Percentile() sorts a
 * copy, so the samples keep their recorded order. Without samples the figures are 0 and the
 * headline stands alone.
 */
#include "app/render/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace App {

double FrameTimes::Percentile(double percent) const {
    if (_ms.empty()) return 0.0;
    std::vector<double> sorted = _ms;
    std::sort(sorted.begin(), sorted.end());
    // With 10 samples, 99 percent gives ceil(9.9) = 10, the last one; 0 percent gives rank 0,
    // which is mapped to the first.
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::Max() const {
    return _ms.empty() ? 0.0 : *std::max_element(_ms.begin(), _ms.end());
}

std::string FrameTimes::Report(int rows) const {
    char line[160];
    std::snprintf(line, sizeof line, "p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms", Percentile(50),
                  Percentile(90), Percentile(99), Max());
    std::string out = line;
    if (_ms.empty() || rows < 1) return out;
    // Buckets of whole or half milliseconds, so two runs line up by eye.
    const double low = std::floor(*std::min_element(_ms.begin(), _ms.end()));
    const double span = std::max(Max() - low, 1e-9);
    // Doubles until the span fits: 7.3 ms in 10 rows needs 14.6 buckets at 0.5, but 7.3 at 1.0, so
    // 8 are made.
    double width = 0.5;
    while (span / width > rows)
        width *= 2.0;
    const int buckets = std::max(1, static_cast<int>(std::ceil(span / width + 1e-9)));
    std::vector<size_t> counts(static_cast<size_t>(buckets), 0);
    for (double ms : _ms)
        ++counts[std::min(static_cast<size_t>((ms - low) / width), counts.size() - 1)];
    const size_t most = *std::max_element(counts.begin(), counts.end());
    for (int b = 0; b < buckets; ++b) {
        const size_t n = counts[static_cast<size_t>(b)];
        // The fullest bucket gets 40 marks; a count of 1 against 100 rounds down to none.
        const std::string bar(most ? n * 40 / most : 0, '#');
        std::snprintf(line, sizeof line, "\n  %6.1f-%-6.1f ms %-40s %zu", low + b * width,
                      low + (b + 1) * width, bar.c_str(), n);
        out += line;
    }
    return out;
}

} // namespace App
