/*
 * Tests the scalar and vector ranges: interpolation by a time, clamping, the two membership tests,
 * random draws and conversion to JSON. Tables of cases feed the parameterized tests, and the
 * scalar table is run through both the float and the integer range so that they agree. Tests that
 * draw random numbers seed the shared generator first, which makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "toolkit/ranges/FloatRange.h"
#include "toolkit/ranges/IntRange.h"
#include "toolkit/ranges/Vector2Range.h"
#include "toolkit/ranges/Vector3Range.h"

using Engine::Vec2;
using Engine::Vec3;
using namespace Toolkit;

namespace {

struct FloatGetCase {
    float min, max, time, expected;
};
class FloatRangeGetTest : public ::testing::TestWithParam<FloatGetCase> {};
// Times outside 0 to 1 give the nearer end. A reversed range still runs from min to max: from 4 to
// 2 at 0.25 is 4 - 0.5 = 3.5.
TEST_P(FloatRangeGetTest, InterpolatesWithClampedTime) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(FloatRange(c.min, c.max).Get(c.time), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, FloatRangeGetTest,
                         ::testing::Values(FloatGetCase{2, 4, 0.5f, 3}, FloatGetCase{2, 4, 1.7f, 4},
                                           FloatGetCase{2, 4, -1, 2}, FloatGetCase{4, 2, 0.25f, 3.5f}));

struct IntGetCase {
    int min, max;
    float time;
    int expected;
};
class IntRangeGetTest : public ::testing::TestWithParam<IntGetCase> {};
// Halfway from -3 to 0 is -1.5, which becomes -1; rounding down would give -2. The largest int
// becomes 2147483648 as a float, one past what an int can hold, so the result has to be limited
// before it is converted. A NaN time gives min, even when min is the larger end.
TEST_P(IntRangeGetTest, InterpolatesInFloatsAndTruncatesTowardZero) {
    const auto& c = GetParam();
    EXPECT_EQ(IntRange(c.min, c.max).Get(c.time), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, IntRangeGetTest,
                         ::testing::Values(IntGetCase{0, 3, 0.5f, 1}, IntGetCase{-3, 0, 0.5f, -1},
                                           IntGetCase{0, 3, 2.f, 3}, IntGetCase{0, 3, -2.f, 0},
                                           IntGetCase{0, 2147483647, 1.f,
                                                      2147483647}, // float rounds past the end
                                           IntGetCase{-2147483647 - 1, 0, 0.f, -2147483647 - 1},
                                           IntGetCase{3, 9, NAN, 3}, IntGetCase{9, 3, -NAN, 9}));

// Clamp and the two range tests on plain numbers, for both scalar ranges.
struct ScalarCase {
    // The cases use whole numbers so that the casts to int below lose nothing and one row serves
    // both ranges.
    float min, max, val;
    float clamped;
    bool exclusive, inclusive;
};
class ScalarRangeTest : public ::testing::TestWithParam<ScalarCase> {};
TEST_P(ScalarRangeTest, ClampAndRangeTests) {
    const auto& c = GetParam();
    FloatRange f(c.min, c.max);
    EXPECT_EQ(f.Clamp(c.val), c.clamped);
    float inPlace = c.val;
    f.ClampInPlace(inPlace);
    EXPECT_EQ(inPlace, c.clamped);
    EXPECT_EQ(f.IsInRangeExclusive(c.val), c.exclusive);
    EXPECT_EQ(f.IsInRangeInclusive(c.val), c.inclusive);

    IntRange i(static_cast<int>(c.min), static_cast<int>(c.max));
    const int v = static_cast<int>(c.val);
    EXPECT_EQ(i.Clamp(v), static_cast<int>(c.clamped));
    int iInPlace = v;
    i.ClampInPlace(iInPlace);
    EXPECT_EQ(iInPlace, static_cast<int>(c.clamped));
    EXPECT_EQ(i.IsInRangeExclusive(v), c.exclusive);
    EXPECT_EQ(i.IsInRangeInclusive(v), c.inclusive);
}
// In the reversed rows the value is compared with min first and with max after that. For min 5 and
// max 1, 3 is below min and becomes 5, while 9 passes min, exceeds max and becomes 1. No value can
// lie inside such a range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalarRangeTest,
    ::testing::Values(ScalarCase{1, 5, 3, 3, true, true}, ScalarCase{1, 5, 1, 1, false, true},
                      ScalarCase{1, 5, 5, 5, false, true}, ScalarCase{1, 5, 0, 1, false, false},
                      ScalarCase{1, 5, 9, 5, false, false},
                      // min above max: the formulas apply as they stand
                      ScalarCase{5, 1, 3, 5, false, false}, ScalarCase{5, 1, 0, 5, false, false},
                      ScalarCase{5, 1, 9, 1, false, false}));

TEST(IntRangeTest, RandomNeverReturnsMax) {
    Engine::Random::Seed(7);
    IntRange r(0, 3);
    bool seen[3] = {false, false, false};
    for (int k = 0; k < 500; ++k) {
        const int v = r.Get();
        // These two assertions end the test on a bad value before it is used as an index into the
        // array of three.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
    }
    // With 500 draws from three values, missing one is practically impossible, and the fixed seed
    // keeps the outcome the same on every run.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty range has no value below max to draw, so it returns its minimum.
    EXPECT_EQ(IntRange(4, 4).Get(), 4);
}

TEST(FloatRangeTest, RandomStaysWithinBothEnds) {
    Engine::Random::Seed(7);
    FloatRange r(-1.f, 2.f);
    for (int k = 0; k < 500; ++k) {
        const float v = r.Get();
        ASSERT_GE(v, -1.f);
        // Unlike the integer range, the maximum itself is allowed here.
        ASSERT_LE(v, 2.f);
    }
}

TEST(VectorRangeTest, InterpolatesAndClampsPerComponent) {
    Vector3Range r(Vec3(0, 10, -4), Vec3(2, 20, 4));
    EXPECT_EQ(r.Get(0.5f), Vec3(1, 15, 0));
    EXPECT_EQ(r.Get(3.f), Vec3(2, 20, 4));
    // Each component is limited by its own pair of ends: -1 rises to 0, 15 stays and 9 drops to 4.
    EXPECT_EQ(r.Clamp(Vec3(-1, 15, 9)), Vec3(0, 15, 4));
    Vector2Range r2(Vec2(0, 0), Vec2(1, 2));
    EXPECT_EQ(r2.Get(0.5f), Vec2(0.5f, 1));
    Vec2 v(3, -1);
    r2.ClampInPlace(v);
    EXPECT_EQ(v, Vec2(1, 0));
}

struct VectorTestCase {
    Vec3 val;
    bool exclusive, inclusive;
};
class Vector3RangeTestsTest : public ::testing::TestWithParam<VectorTestCase> {};
// One component outside fails both tests, however well the others fit. A component exactly on an
// end fails the exclusive test and passes the inclusive one.
TEST_P(Vector3RangeTestsTest, EveryComponentMustPass) {
    const Vector3Range r(Vec3(0, 0, 0), Vec3(1, 1, 1));
    EXPECT_EQ(r.IsInRangeExclusive(GetParam().val), GetParam().exclusive);
    EXPECT_EQ(r.IsInRangeInclusive(GetParam().val), GetParam().inclusive);
}
INSTANTIATE_TEST_SUITE_P(Cases, Vector3RangeTestsTest,
                         ::testing::Values(VectorTestCase{Vec3(0.5f), true, true},
                                           VectorTestCase{Vec3(0.5f, 0.5f, 1.5f), false, false},
                                           VectorTestCase{Vec3(-0.1f, 0.5f, 0.5f), false, false},
                                           VectorTestCase{Vec3(0.f, 0.5f, 0.5f), false, true},
                                           VectorTestCase{Vec3(1.f, 1.f, 1.f), false, true}));

TEST(VectorRangeTest, RandomDrawsOneFloatPerComponentInOrder) {
    Engine::Random::Seed(11);
    const Vec3 v = Vector3Range(Vec3(0, 10, 20), Vec3(1, 11, 21)).Get();
    Engine::Random::Seed(11);
    // Drawn into separate variables because C++ leaves the order in which arguments are evaluated
    // open. Draws written inside the Vec3 call could come in another order and no longer match.
    const float x = Engine::Random::Range(0.f, 1.f);
    const float y = Engine::Random::Range(10.f, 11.f);
    const float z = Engine::Random::Range(20.f, 21.f);
    EXPECT_EQ(v, Vec3(x, y, z));
    // Seeding restarts the count, so this covers the three draws made since the second seed.
    EXPECT_EQ(Engine::Random::DrawCount(), 3u);
}

TEST(RangeJsonTest, RangesRoundTripAndRefuseBadVectors) {
    const nlohmann::json j = Vector3Range(Vec3(1, 2, 3), Vec3(4, 5, 6));
    // The JSON library keeps object keys sorted, so max comes before min in the text.
    EXPECT_EQ(j.dump(), R"({"max":[4.0,5.0,6.0],"min":[1.0,2.0,3.0]})");
    EXPECT_EQ(j.get<Vector3Range>().max, Vec3(4, 5, 6));
    EXPECT_EQ(nlohmann::json(IntRange(-2, 9)).get<IntRange>().min, -2);
    // A vector with two numbers is refused, not filled up with a zero.
    EXPECT_THROW(nlohmann::json::parse(R"({"min":[1,2]})").get<Vector3Range>(), std::invalid_argument);
}

} // namespace
