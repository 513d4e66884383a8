#pragma once
// The calendar clock: seconds since the Unix epoch. Unlike Time it keeps running while the program is
// closed, so it measures how long a player was away. A run can stand a fixed moment in for it (the
// executable's --now), which tests use to move the clock forward or back.
#include <optional>

namespace Engine {

class WallClock {
public:
    static double Now();
    // A fixed moment that Now() returns from here on; nothing to read the system clock again.
    static void Set(std::optional<double> secondsSinceEpoch) { _fixed = secondsSinceEpoch; }

private:
    static inline std::optional<double> _fixed;
};

} // namespace Engine
