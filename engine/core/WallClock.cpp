/*
 * Returns the fixed moment if one is set, otherwise the system time.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace Engine {

double WallClock::Now() {
    if (_fixed) return *_fixed;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace Engine
