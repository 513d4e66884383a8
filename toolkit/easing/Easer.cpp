/*
 * Advances a normalized time by speed times time step, clamps it to 0..1 and passes it through the
 * selected curve. The speed is the reciprocal of the duration and is derived on the first Update,
 * or earlier through Init or SetDuration. Only time, duration and curve are reflected and saved;
 * loading them makes the next Update derive the speed again.
 */
#include "toolkit/easing/Easer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "toolkit/easing/Easing.h"

// The specialization must be declared before any code that would instantiate the general template
// for this enum, so it stays above Reflect.
template <> struct Engine::EnumNames<Toolkit::EaseType> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, Toolkit::EaseType> names[] = {
        {"Linear", Toolkit::EaseType::Linear},
        {"QuadraticEaseIn", Toolkit::EaseType::QuadraticEaseIn},
        {"QuadraticEaseOut", Toolkit::EaseType::QuadraticEaseOut},
        {"QuadraticEaseInOut", Toolkit::EaseType::QuadraticEaseInOut},
        {"CubicEaseIn", Toolkit::EaseType::CubicEaseIn},
        {"CubicEaseOut", Toolkit::EaseType::CubicEaseOut},
        {"CubicEaseInOut", Toolkit::EaseType::CubicEaseInOut},
        {"QuarticEaseIn", Toolkit::EaseType::QuarticEaseIn},
        {"QuarticEaseOut", Toolkit::EaseType::QuarticEaseOut},
        {"QuarticEaseInOut", Toolkit::EaseType::QuarticEaseInOut},
        {"QuinticEaseIn", Toolkit::EaseType::QuinticEaseIn},
        {"QuinticEaseOut", Toolkit::EaseType::QuinticEaseOut},
        {"QuinticEaseInOut", Toolkit::EaseType::QuinticEaseInOut},
        {"SineEaseIn", Toolkit::EaseType::SineEaseIn},
        {"SineEaseOut", Toolkit::EaseType::SineEaseOut},
        {"SineEaseInOut", Toolkit::EaseType::SineEaseInOut},
        {"CircularEaseIn", Toolkit::EaseType::CircularEaseIn},
        {"CircularEaseOut", Toolkit::EaseType::CircularEaseOut},
        {"CircularEaseInOut", Toolkit::EaseType::CircularEaseInOut},
        {"ExponentialEaseIn", Toolkit::EaseType::ExponentialEaseIn},
        {"ExponentialEaseOut", Toolkit::EaseType::ExponentialEaseOut},
        {"ExponentialEaseInOut", Toolkit::EaseType::ExponentialEaseInOut},
        {"ElasticEaseIn", Toolkit::EaseType::ElasticEaseIn},
        {"ElasticEaseOut", Toolkit::EaseType::ElasticEaseOut},
        {"ElasticEaseInOut", Toolkit::EaseType::ElasticEaseInOut},
        {"BackEaseIn", Toolkit::EaseType::BackEaseIn},
        {"BackEaseOut", Toolkit::EaseType::BackEaseOut},
        {"BackEaseInOut", Toolkit::EaseType::BackEaseInOut},
        {"BounceEaseIn", Toolkit::EaseType::BounceEaseIn},
        {"BounceEaseOut", Toolkit::EaseType::BounceEaseOut},
        {"BounceEaseInOut", Toolkit::EaseType::BounceEaseInOut}};
};

namespace Toolkit {

void Easer::Reflect(Engine::Fields<Easer>& f) {
    f.Field("time", &Easer::time).Range(0, 1);
    f.Field("duration", &Easer::duration);
    f.Field("easeType", &Easer::easeType);
}

// Keeps the normalized time, so a change midway preserves the fraction done, not the seconds
// elapsed. A duration of 2 gives a speed of 0.5 per second.
void Easer::SetDuration(float value) {
    duration = value;
    _speed = 1.f / value;
}

void Easer::Init() {
    _speed = 1.f / duration;
    _isInitialized = true;
}

// The initialized flag stays set, so the next Update uses the existing speed.
void Easer::Reset() {
    _interpolatedValue = 0.f;
    time = 0.f;
}

bool Easer::Update(float deltaTime) {
    // Deriving here lets a duration changed in the editor take effect on the first update.
    if (!_isInitialized) Init();
    // With a duration of 2 and a step of 0.5 the advance is 0.25, taking time from 0.5 to 0.75.
    const float advance = _speed * deltaTime;
    // A zero duration gives an infinite speed; with a zero step that is NaN, which must not reach time.
    time = std::isnan(advance) ? 1.f : Engine::Math::Clamp01(time + advance);
    // Uses the clamped time, as some curves take a square root that is NaN beyond 1.
    _interpolatedValue = Easing::Interpolate(time, easeType);
    // Running backwards this stays true even at 0, because only the far end counts as finished.
    return time < 1.f;
}

// The curve is stored as its number, so reordering EaseType would change the meaning of saved
// data.
void to_json(nlohmann::json& j, const Easer& e) {
    j = nlohmann::json{
        {"time", e.time}, {"duration", e.duration}, {"easeType", static_cast<int32_t>(e.easeType)}};
}

// Missing keys take the defaults of a fresh Easer. The curve number is not range-checked here;
// Interpolate treats unknown values as linear. The interpolated value stays as it was until the
// next Update.
void from_json(const nlohmann::json& j, Easer& e) {
    const Easer defaults;
    e.time = j.value("time", defaults.time);
    e.SetDuration(j.value("duration", defaults.duration));
    e.easeType = static_cast<EaseType>(j.value("easeType", static_cast<int32_t>(defaults.easeType)));
    e._isInitialized = false;
}

} // namespace Toolkit
