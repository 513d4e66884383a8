#pragma once
// Numbers written with a fixed count of decimals, rounding halves away from zero (0.25 -> "0.3",
// 12.5 -> "13", -2.5 -> "-3") as the display formats "0.0" and "0." do; printf rounds halves to even.
#include <string>

namespace Engine {

std::string FormatFixed(double value, int decimals);

} // namespace Engine
