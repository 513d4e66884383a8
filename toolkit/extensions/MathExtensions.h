#pragma once
// Division that answers a default instead of failing on a zero divisor.
#include <cstdint>

namespace Toolkit {

class MathExtensions {
public:
    // `defaultValue` when b is zero (either sign), else a / b.
    static float SafeDivide(float a, float b, float defaultValue = 0.f) {
        return b == 0.f ? defaultValue : a / b;
    }
    // `defaultValue` when b is 0; else the quotient truncated toward zero. b = -1 negates in two's
    // complement, so INT32_MIN / -1 gives INT32_MIN instead of overflowing.
    static int32_t SafeDivide(int32_t a, int32_t b, int32_t defaultValue = 0) {
        if (b == 0) return defaultValue;
        if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
        return a / b;
    }
};

} // namespace Toolkit
