/*
 * Checks division that returns a given default, or zero if none is given, when the divisor is
 * zero, using tables of cases for float and int32_t.
 */
#include "toolkit/extensions/MathExtensions.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

using Toolkit::MathExtensions;

namespace {

struct FloatCase {
    float a, b, defaultValue, expected;
};
struct IntCase {
    int32_t a, b, defaultValue, expected;
};

TEST(MathExtensionsTest, FloatSafeDivide) {
    // Negative zero compares equal to zero, so it takes the default too.
    const FloatCase cases[] = {
        {1.f, 0.f, 0.f, 0.f},  {1.f, -0.f, 0.f, 0.f},   {1.f, 0.f, 5.f, 5.f},
        {7.f, 2.f, 5.f, 3.5f}, {-7.f, 2.f, 0.f, -3.5f}, {0.f, 4.f, 9.f, 0.f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathExtensions::SafeDivide(c.a, c.b, c.defaultValue), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(MathExtensions::SafeDivide(1.f, 0.f), 0.f) << "default argument";
    // The literal becomes the smallest denormal float, and dividing 1 by it overflows to infinity.
    EXPECT_TRUE(std::isinf(MathExtensions::SafeDivide(1.f, 1e-45f))) << "only zero is guarded";
}

TEST(MathExtensionsTest, IntSafeDivide) {
    // Integer division truncates towards zero, so -7 / 2 is -3. INT_MIN / -1 doesn't fit and is
    // undefined in plain C++, and here it must give INT_MIN.
    const IntCase cases[] = {
        {1, 0, 0, 0},
        {1, 0, 9, 9},
        {-7, 2, 0, -3},
        {7, -2, 0, -3},
        {-7, -2, 0, 3},
        {5, -1, 0, -5},
        {INT_MIN, -1, 0, INT_MIN},
        {INT_MAX, -1, 0, -INT_MAX},
        {INT_MIN, 1, 0, INT_MIN},
        {INT_MIN, 2, 0, INT_MIN / 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathExtensions::SafeDivide(c.a, c.b, c.defaultValue), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(MathExtensions::SafeDivide(1, 0), 0) << "default argument";
}

} // namespace
