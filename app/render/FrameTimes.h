#pragma once
// Per-frame times of a render benchmark: nearest-rank percentiles and a text histogram.
#include <cstddef>
#include <string>
#include <vector>

namespace App {

class FrameTimes {
public:
    void Add(double milliseconds) { _ms.push_back(milliseconds); }
    size_t Count() const { return _ms.size(); }
    // The smallest time that `percent` of the frames stay at or under; 0 without frames.
    double Percentile(double percent) const;
    double Max() const;
    // "p50 4.10 ms, p90 5.02 ms, p99 7.31 ms, max 9.80 ms", then one line per bucket of equal width
    // (at most `rows`) with its range, a bar and its frame count.
    std::string Report(int rows = 10) const;

private:
    std::vector<double> _ms;
};

} // namespace App
