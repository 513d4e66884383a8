/*
 * Rounds the value itself before printf sees it, so halves go away from zero: 0.25 with one
 * decimal is scaled to 2.5, rounded to 3 and written as 0.3.
 */
#include "engine/core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace Engine {

std::string FormatFixed(double value, int decimals) {
    char buffer[400];
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%f", value);
        return buffer;
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Beyond 2^52 a double has no fraction left to round.
    const double rounded = std::fabs(scaled) < 4503599627370496.0 ? std::round(scaled) / scale : value;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded + 0.0); // + 0.0: no "-0.0"
    return buffer;
}

} // namespace Engine
