#pragma once
// Easing curves: each maps a progress p (0 at the start, 1 at the end) to an eased progress. p is not
// clamped. All arithmetic is in 32-bit floats.
#include "toolkit/easing/EaseType.h"

namespace Toolkit {

class Easing {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;

    // The curve selected by easeType; p itself for Linear and for values outside the set.
    static float Interpolate(float p, EaseType easeType);
    // Advances currentTime (normalized, kept in 0..1) by deltaTime / duration, backwards when reverse is
    // set, and returns the curve at the new time.
    static float Interpolate(float& currentTime, float duration, float deltaTime, bool reverse,
                             EaseType easeType);

    static float Linear(float p);
    static float QuadraticEaseIn(float p);
    static float QuadraticEaseOut(float p);
    static float QuadraticEaseInOut(float p);
    static float CubicEaseIn(float p);
    static float CubicEaseOut(float p);
    static float CubicEaseInOut(float p);
    static float QuarticEaseIn(float p);
    static float QuarticEaseOut(float p);
    static float QuarticEaseInOut(float p);
    static float QuinticEaseIn(float p);
    static float QuinticEaseOut(float p);
    static float QuinticEaseInOut(float p);
    static float SineEaseIn(float p);
    static float SineEaseOut(float p);
    static float SineEaseInOut(float p);
    static float CircularEaseIn(float p);
    static float CircularEaseOut(float p);
    static float CircularEaseInOut(float p);
    static float ExponentialEaseIn(float p);
    static float ExponentialEaseOut(float p);
    static float ExponentialEaseInOut(float p);
    static float ElasticEaseIn(float p);
    static float ElasticEaseOut(float p);
    static float ElasticEaseInOut(float p);
    static float BackEaseIn(float p);
    static float BackEaseOut(float p);
    static float BackEaseInOut(float p);
    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

} // namespace Toolkit
