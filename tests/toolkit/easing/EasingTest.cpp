/*
 * Checks the easing curves against a table of known values, then the two ways to run them over
 * time. Easing::Interpolate either maps a given p through a curve or first advances a time owned
 * by the caller; Easer keeps time, duration and curve itself. The remaining tests pin down the
 * edges: unknown curve types, p outside 0 to 1, branch points inside a curve, and zero or negative
 * durations.
 */
#include "toolkit/easing/Easing.h"

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "toolkit/easing/Easer.h"

using Toolkit::EaseType;
using Toolkit::Easing;

namespace {

struct CurveCase {
    EaseType type;
    float expected[5]; // at p = 0, 0.25, 0.5, 0.75, 1
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << "EaseType " << static_cast<int>(c.type);
}

// Values worked out independently from the curve formulas in double precision.
const CurveCase kCurves[] = {
    {EaseType::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {EaseType::QuadraticEaseIn, {0, 0.0625, 0.25, 0.5625, 1}},
    {EaseType::QuadraticEaseOut, {0, 0.4375, 0.75, 0.9375, 1}},
    {EaseType::QuadraticEaseInOut, {0, 0.125, 0.5, 0.875, 1}},
    {EaseType::CubicEaseIn, {0, 0.015625, 0.125, 0.421875, 1}},
    {EaseType::CubicEaseOut, {0, 0.578125, 0.875, 0.984375, 1}},
    {EaseType::CubicEaseInOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {EaseType::QuarticEaseIn, {0, 0.00390625, 0.0625, 0.3164062, 1}},
    {EaseType::QuarticEaseOut, {0, 0.6835938, 0.9375, 0.9960938, 1}},
    {EaseType::QuarticEaseInOut, {0, 0.03125, 0.5, 0.96875, 1}},
    {EaseType::QuinticEaseIn, {0, 0.0009765625, 0.03125, 0.2373047, 1}},
    {EaseType::QuinticEaseOut, {0, 0.7626953, 0.96875, 0.9990234, 1}},
    {EaseType::QuinticEaseInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {EaseType::SineEaseIn, {0, 0.07612045, 0.2928932, 0.6173166, 1}},
    {EaseType::SineEaseOut, {0, 0.3826834, 0.7071068, 0.9238796, 1}},
    {EaseType::SineEaseInOut, {0, 0.1464466, 0.5, 0.8535534, 1}},
    {EaseType::CircularEaseIn, {0, 0.03175416, 0.1339746, 0.3385622, 1}},
    {EaseType::CircularEaseOut, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
    {EaseType::CircularEaseInOut, {0, 0.0669873, 0.5, 0.9330127, 1}},
    {EaseType::ExponentialEaseIn, {0, 0.005524272, 0.03125, 0.1767767, 1}},
    {EaseType::ExponentialEaseOut, {0, 0.8232233, 0.96875, 0.9944757, 1}},
    {EaseType::ExponentialEaseInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {EaseType::ElasticEaseIn, {0, -0.005103761, -0.0220971, 0.06764942, 1}},
    {EaseType::ElasticEaseOut, {0, 0.9323503, 1.022097, 1.005104, 1}},
    {EaseType::ElasticEaseInOut, {0, -0.01104855, 0.5, 1.011049, 1}},
    {EaseType::BackEaseIn, {0, -0.1611517, -0.375, -0.1084551, 1}},
    {EaseType::BackEaseOut, {0, 1.108455, 1.375, 1.161152, 1}},
    {EaseType::BackEaseInOut, {0, -0.1875, 0.5, 1.1875, 1}},
    {EaseType::BounceEaseIn, {0, 0.04113573, 0.28125, 0.5273438, 1}},
    {EaseType::BounceEaseOut, {0, 0.4726562, 0.71875, 0.9588643, 1}},
    {EaseType::BounceEaseInOut, {0, 0.140625, 0.5, 0.859375, 1}},
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

// The tolerance of 2e-6 leaves room for float arithmetic and for table values rounded to about
// seven digits.
TEST_P(CurveTest, MatchesItsFormulaAtFivePoints) {
    const CurveCase& c = GetParam();
    const float points[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Easing::Interpolate(points[i], c.type), c.expected[i], 2e-6f) << "p = " << points[i];
}

INSTANTIATE_TEST_SUITE_P(AllCurves, CurveTest, ::testing::ValuesIn(kCurves));

// Each entry must sit at the index equal to its enum value, which rules out both gaps and
// duplicates. A curve added to the enum fails here until it gets a row.
TEST(EasingTest, TheTableCoversEveryCurveOnce) {
    // Has to be an ASSERT: with a shorter table the loop would read past its end.
    ASSERT_EQ(std::size(kCurves), static_cast<size_t>(Toolkit::EaseTypeCount));
    for (int i = 0; i < Toolkit::EaseTypeCount; ++i)
        EXPECT_EQ(static_cast<int>(kCurves[i].type), i);
}

TEST(EasingTest, NamedFunctionsAreTheDispatchedCurves) {
    EXPECT_EQ(Easing::BounceEaseOut(0.3f), Easing::Interpolate(0.3f, EaseType::BounceEaseOut));
    EXPECT_EQ(Easing::ElasticEaseInOut(0.6f), Easing::Interpolate(0.6f, EaseType::ElasticEaseInOut));
    EXPECT_EQ(Easing::QuadraticEaseIn(0.3f), Easing::Interpolate(0.3f, EaseType::QuadraticEaseIn));
}

TEST(EasingTest, UnknownTypesAndLinearReturnPUnclamped) {
    for (float p : {-0.5f, 0.3f, 1.7f}) {
        // The 31 curves are numbered 0 to 30, so 31 is the first value past the end and -1 lies
        // just below the start.
        EXPECT_EQ(Easing::Interpolate(p, static_cast<EaseType>(31)), p);
        EXPECT_EQ(Easing::Interpolate(p, static_cast<EaseType>(-1)), p);
        EXPECT_EQ(Easing::Interpolate(p, EaseType::Linear), p);
    }
    EXPECT_FLOAT_EQ(Easing::Interpolate(2.f, EaseType::QuadraticEaseIn), 4.f) << "p is not clamped";
}

TEST(EasingTest, ExactMidpointTakesTheSecondBranch) {
    EXPECT_EQ(Easing::QuadraticEaseInOut(0.5f), 0.5f);
    EXPECT_EQ(Easing::CubicEaseInOut(0.5f), 0.5f);
}

TEST(EasingTest, ExponentialEndsUseExactAndApproximateTests) {
    EXPECT_EQ(Easing::ExponentialEaseIn(0.f), 0.f);
    // Ease-in treats only an exact 0 as the start. A p of 1e-6 already goes through the formula
    // and gives about 2^-10 = 0.00098, so the curve jumps up right after 0.
    EXPECT_NEAR(Easing::ExponentialEaseIn(1e-6f), std::pow(2.f, 10.f * (1e-6f - 1.f)), 1e-9f);
    EXPECT_GT(Easing::ExponentialEaseIn(1e-6f), 0.0009f);
    // Near 1 the test is approximate: p itself comes back, where the formula would give about
    // 0.9990.
    EXPECT_EQ(Easing::ExponentialEaseOut(0.9999995f), 0.9999995f);
    EXPECT_EQ(Easing::ExponentialEaseInOut(0.9999995f), 0.9999995f);
    // 0.99 is far enough from the end to use the formula, which gives about 0.99895.
    EXPECT_NE(Easing::ExponentialEaseOut(0.99f), 0.99f);
}

TEST(EasingTest, BounceThresholdTakesTheNextParabola) {
    // The first parabola is 121 * p * p / 16, which reaches 1 at p = 4/11. nextafter below picks
    // the largest float under that threshold, so both sides of the switch are tested.
    const float t = 4.f / 11.f;
    EXPECT_NEAR(Easing::BounceEaseOut(t), 1.f, 3e-7f); // two float steps: float rounding of the parabola
    EXPECT_NEAR(Easing::BounceEaseOut(std::nextafter(t, 0.f)), 1.f, 2e-6f)
        << "the first parabola ends there too";
    // Every bounce lands back on 1 where the next parabola takes over.
    EXPECT_NEAR(Easing::BounceEaseOut(8.f / 11.f), 1.f, 2e-6f);
    EXPECT_NEAR(Easing::BounceEaseOut(0.9f), 1.f, 2e-6f);
    // 0.95 lies midway between 0.9 and 1, at the lowest point of that bounce.
    EXPECT_NEAR(Easing::BounceEaseOut(0.95f), 0.973f, 2e-6f) << "the last, smallest bounce";
}

struct StepCase {
    // start is the time before the call, in 0 to 1, while duration and delta share one unit of
    // their own.
    float start, duration, delta;
    bool reverse;
    float time; // afterwards
};

class TimedInterpolateTest : public ::testing::TestWithParam<StepCase> {};

// The time is passed by reference and moves by delta / duration, downwards when reversed, then is
// held within 0 to 1. The value is taken at the new time, which the quadratic curve makes easy to
// check as time squared.
TEST_P(TimedInterpolateTest, AdvancesTheCallersTimeWithinZeroToOne) {
    const StepCase& c = GetParam();
    float t = c.start;
    const float v = Easing::Interpolate(t, c.duration, c.delta, c.reverse, EaseType::QuadraticEaseIn);
    EXPECT_FLOAT_EQ(t, c.time);
    EXPECT_FLOAT_EQ(v, c.time * c.time);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedInterpolateTest,
                         ::testing::Values(StepCase{0.1f, 2.f, 0.5f, true, 0.f},
                                           StepCase{0.f, 2.f, 0.5f, false, 0.25f},
                                           StepCase{0.9f, 1.f, 0.5f, false, 1.f},
                                           StepCase{0.5f, 4.f, 1.f, true, 0.25f},
                                           StepCase{0.5f, 0.f, 0.f, false, 1.f}, // zero length: at the end
                                           StepCase{0.5f, 0.f, 0.f, true, 0.f},
                                           StepCase{0.5f, -2.f, 0.5f, false, 0.25f}, // negative: backwards
                                           StepCase{0.5f, -2.f, 0.5f, true, 0.75f},
                                           StepCase{0.5f, 0.f, -0.1f, false, 0.f},
                                           StepCase{0.5f, 0.f, 0.1f, true, 0.f}));

// With no curve set, the value equals the time. Update answers true while the end isn't reached,
// so the call that arrives at 1 already returns false.
TEST(EaserTest, RunsOverItsDurationAndStopsAtTheEnd) {
    Toolkit::Easer e;
    e.SetDuration(2.f);
    EXPECT_TRUE(e.Update(1.f));
    EXPECT_FLOAT_EQ(e.Time(), 0.5f);
    EXPECT_FLOAT_EQ(e.InterpolatedValue(), 0.5f);
    EXPECT_FALSE(e.Update(1.f));
    EXPECT_EQ(e.Time(), 1.f);
    EXPECT_EQ(e.InterpolatedValue(), 1.f);
    EXPECT_FALSE(e.Update(1.f)) << "stays at the end";
    // -1.5 / 2 = -0.75 takes the time from 1 back to 0.25, so a finished easer can be run again
    // without a reset.
    EXPECT_TRUE(e.Update(-1.5f)) << "a negative step runs it back";
    EXPECT_FLOAT_EQ(e.Time(), 0.25f);
    // Reset clears the time and keeps the duration.
    e.Reset();
    EXPECT_EQ(e.Time(), 0.f);
    EXPECT_EQ(e.InterpolatedValue(), 0.f);
    EXPECT_EQ(e.Duration(), 2.f);
}

TEST(EaserTest, UsesItsCurveAndLoadsItsEditorFields) {
    Toolkit::Easer e;
    // Both fields come from JSON, the curve as its number, so renumbering EaseType would change
    // what saved data means.
    from_json(nlohmann::json{{"duration", 4.f}, {"easeType", static_cast<int>(EaseType::QuadraticEaseIn)}},
              e);
    EXPECT_EQ(e.EaseType(), EaseType::QuadraticEaseIn);
    EXPECT_TRUE(e.Update(2.f)); // the loaded duration takes effect on the first update
    // 2 / 4 gives a time of 0.5, and the quadratic curve turns that into 0.25.
    EXPECT_FLOAT_EQ(e.Time(), 0.5f);
    EXPECT_FLOAT_EQ(e.InterpolatedValue(), 0.25f);
    nlohmann::json saved;
    to_json(saved, e);
    EXPECT_EQ(saved["duration"], 4.f);
    EXPECT_EQ(saved["easeType"], static_cast<int>(EaseType::QuadraticEaseIn));
}

// 0 / 0 would be NaN, and a stored NaN would spoil each later addition to the time; the easer is
// expected to count as finished instead.
TEST(EaserTest, ZeroDurationEndsAtOnceInsteadOfStoringNaN) {
    Toolkit::Easer e;
    e.SetDuration(0.f);
    EXPECT_FALSE(e.Update(0.f));
    EXPECT_EQ(e.Time(), 1.f);
}

} // namespace
