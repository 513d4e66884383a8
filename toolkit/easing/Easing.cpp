/*
 * Computes the easing curves as stateless functions of progress and selects one through a table
 * indexed by EaseType. The in-out curves squeeze one shape into each half of the range, and both
 * halves give 0.5 in the middle. The second Interpolate also advances and clamps a time owned by
 * the caller before it evaluates the curve.
 */
#include "toolkit/easing/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Toolkit {

namespace {
// 13 * HALF_PI rounded to a float: the fixed frequency of the elastic curves.
constexpr float kElastic = 20.420353f;

float Pow2(float x) {
    return std::pow(2.f, x);
}
} // namespace

float Easing::Linear(float p) {
    return p;
}
float Easing::QuadraticEaseIn(float p) {
    return p * p;
}
// Equals 1 - (1 - p)^2, so 0.5 gives 0.75.
float Easing::QuadraticEaseOut(float p) {
    return -(p * (p - 2.f));
}
float Easing::QuadraticEaseInOut(float p) {
    return p < 0.5f ? 2.f * p * p : -2.f * p * p + 4.f * p - 1.f;
}
float Easing::CubicEaseIn(float p) {
    return p * p * p;
}

float Easing::CubicEaseOut(float p) {
    const float f = p - 1.f;
    return f * f * f + 1.f;
}

// In the second half f runs from -1 to 0; at 0.5 the result is 0.5 * -1 + 1 = 0.5, which joins the
// first half.
float Easing::CubicEaseInOut(float p) {
    if (p < 0.5f) return 4.f * p * p * p;
    const float f = 2.f * p - 2.f;
    return 0.5f * f * f * f + 1.f;
}

float Easing::QuarticEaseIn(float p) {
    return p * p * p * p;
}

// The factor (1 - p) is -f, so this is 1 - f^4: p = 0.5 gives 1 - 0.0625 = 0.9375.
float Easing::QuarticEaseOut(float p) {
    const float f = p - 1.f;
    return f * f * f * (1.f - p) + 1.f;
}

float Easing::QuarticEaseInOut(float p) {
    if (p < 0.5f) return 8.f * p * p * p * p;
    const float f = p - 1.f;
    return -8.f * f * f * f * f + 1.f;
}

float Easing::QuinticEaseIn(float p) {
    return p * p * p * p * p;
}

float Easing::QuinticEaseOut(float p) {
    const float f = p - 1.f;
    return f * f * f * f * f + 1.f;
}

float Easing::QuinticEaseInOut(float p) {
    if (p < 0.5f) return 16.f * p * p * p * p * p;
    const float f = 2.f * p - 2.f;
    return 0.5f * f * f * f * f * f + 1.f;
}

float Easing::SineEaseIn(float p) {
    return std::sin((p - 1.f) * HALF_PI) + 1.f;
}
float Easing::SineEaseOut(float p) {
    return std::sin(p * HALF_PI);
}
float Easing::SineEaseInOut(float p) {
    return 0.5f * (1.f - std::cos(p * PI));
}
// Progress above 1 makes the root's argument negative and the result NaN, so callers must keep p
// within range.
float Easing::CircularEaseIn(float p) {
    return 1.f - std::sqrt(1.f - p * p);
}
float Easing::CircularEaseOut(float p) {
    return std::sqrt((2.f - p) * p);
}

float Easing::CircularEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * (p * p)));
    return 0.5f * (std::sqrt(-(2.f * p - 3.f) * (2.f * p - 1.f)) + 1.f);
}

// Zero is handled apart because the formula would give 2^-10, about 0.001, and the curve would not
// start at 0.
float Easing::ExponentialEaseIn(float p) {
    return p == 0.f ? p : Pow2(10.f * (p - 1.f));
}
// The end is handled apart for the same reason: the formula would stop at about 0.999.
float Easing::ExponentialEaseOut(float p) {
    return Engine::Math::Approximately(p, 1.f) ? p : 1.f - Pow2(-10.f * p);
}

float Easing::ExponentialEaseInOut(float p) {
    if (Engine::Math::Approximately(p, 0.f) || Engine::Math::Approximately(p, 1.f)) return p;
    if (p < 0.5f) return 0.5f * Pow2(20.f * p - 10.f);
    return -0.5f * Pow2(-20.f * p + 10.f) + 1.f;
}

// The sine of 13 * HALF_PI is 1, so the curve ends at 1 while the power of two damps the early
// swings.
float Easing::ElasticEaseIn(float p) {
    return std::sin(kElastic * p) * Pow2(10.f * (p - 1.f));
}
float Easing::ElasticEaseOut(float p) {
    return std::sin(-kElastic * (p + 1.f)) * Pow2(-10.f * p) + 1.f;
}

float Easing::ElasticEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * std::sin(kElastic * (2.f * p)) * Pow2(10.f * (2.f * p - 1.f));
    // Rescales the second half to 0..1. At q = 0 the sine is -1, giving 0.5 * (-1 + 2) = 0.5,
    // where the first half ends.
    const float q = 2.f * p - 1.f;
    return 0.5f * (std::sin(-kElastic * (q + 1.f)) * Pow2(-10.f * q) + 2.f);
}

// Dips below 0 before rising: p = 0.5 gives 0.125 - 0.5 = -0.375. Users of the result must accept
// values outside 0..1.
float Easing::BackEaseIn(float p) {
    return p * p * p - p * std::sin(p * PI);
}

// BackEaseIn mirrored, so it overshoots instead: p = 0.5 gives 1.375.
float Easing::BackEaseOut(float p) {
    const float f = 1.f - p;
    return 1.f - (f * f * f - f * std::sin(f * PI));
}

float Easing::BackEaseInOut(float p) {
    if (p < 0.5f) {
        const float f = 2.f * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    // Runs from 1 down to 0 over the second half; p = 0.75 gives f = 0.5 and a result of 1.1875.
    const float f = 1.f - (2.f * p - 1.f);
    return 0.5f * (1.f - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}

float Easing::BounceEaseIn(float p) {
    return 1.f - BounceEaseOut(1.f - p);
}

// Four parabolas that meet at height 1, at 4/11, 8/11 and 9/10. The second one sinks to 0.7 at p =
// 6/11 before it returns to 1.
float Easing::BounceEaseOut(float p) {
    if (p < 4.f / 11.f) return 121.f * p * p / 16.f;
    if (p < 8.f / 11.f) return 363.f / 40.f * p * p - 99.f / 10.f * p + 17.f / 5.f;
    if (p < 9.f / 10.f) return 4356.f / 361.f * p * p - 35442.f / 1805.f * p + 16061.f / 1805.f;
    return 54.f / 5.f * p * p - 513.f / 25.f * p + 268.f / 25.f;
}

// For p = 0.25 the first half takes BounceEaseOut(0.5) = 0.71875 and returns 0.5 * (1 - 0.71875),
// about 0.141.
float Easing::BounceEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * (1.f - BounceEaseOut(1.f - 2.f * p));
    return 0.5f * BounceEaseOut(2.f * p - 1.f) + 0.5f;
}

float Easing::Interpolate(float p, EaseType easeType) {
    // One table in the order of EaseType; Linear and unknown values fall through to p.
    using Curve = float (*)(float);
    // A new curve needs its entry here at the enum's position and a larger EaseTypeCount; too few
    // entries would leave null pointers at the end.
    static constexpr Curve kCurves[EaseTypeCount] = {
        Linear,
        QuadraticEaseIn,
        QuadraticEaseOut,
        QuadraticEaseInOut,
        CubicEaseIn,
        CubicEaseOut,
        CubicEaseInOut,
        QuarticEaseIn,
        QuarticEaseOut,
        QuarticEaseInOut,
        QuinticEaseIn,
        QuinticEaseOut,
        QuinticEaseInOut,
        SineEaseIn,
        SineEaseOut,
        SineEaseInOut,
        CircularEaseIn,
        CircularEaseOut,
        CircularEaseInOut,
        ExponentialEaseIn,
        ExponentialEaseOut,
        ExponentialEaseInOut,
        ElasticEaseIn,
        ElasticEaseOut,
        ElasticEaseInOut,
        BackEaseIn,
        BackEaseOut,
        BackEaseInOut,
        BounceEaseIn,
        BounceEaseOut,
        BounceEaseInOut,
    };
    const auto index = static_cast<int32_t>(easeType);
    // Checked before indexing, since an EaseType cast from a stored integer can hold any number.
    if (index < 0 || index >= EaseTypeCount) return p;
    return kCurves[index](p);
}

float Easing::Interpolate(float& currentTime, float duration, float deltaTime, bool reverse,
                          EaseType easeType) {
    // The formula holds for any duration: a negative one runs backwards, zero jumps to an end.
    float step = deltaTime / duration;
    // Negating also flips an infinite step, so a zero duration with a positive deltaTime lands on
    // 0 in reverse and on 1 otherwise.
    if (reverse) step = -step;
    // Only 0 / 0 has no answer; like a zero-length Easer it counts as having reached the end.
    currentTime = std::isnan(step) ? (reverse ? 0.f : 1.f) : Engine::Math::Clamp01(currentTime + step);
    return Interpolate(currentTime, easeType);
}

} // namespace Toolkit
