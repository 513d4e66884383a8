#include "toolkit/easing/Easer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "toolkit/easing/Easing.h"

namespace Toolkit {

void Easer::SetDuration(float value) {
    duration = value;
    _speed = 1.f / value;
}

void Easer::Init() {
    _speed = 1.f / duration;
    _isInitialized = true;
}

void Easer::Reset() {
    _interpolatedValue = 0.f;
    time = 0.f;
}

bool Easer::Update(float deltaTime) {
    // Deriving here lets a duration changed in the editor take effect on the first update.
    if (!_isInitialized) Init();
    const float advance = _speed * deltaTime;
    // A zero duration gives an infinite speed; with a zero step that is NaN, which must not reach time.
    time = std::isnan(advance) ? 1.f : Engine::Math::Clamp01(time + advance);
    _interpolatedValue = Easing::Interpolate(time, easeType);
    return time < 1.f;
}

void to_json(nlohmann::json& j, const Easer& e) {
    j = nlohmann::json{
        {"time", e.time}, {"duration", e.duration}, {"easeType", static_cast<int32_t>(e.easeType)}};
}

void from_json(const nlohmann::json& j, Easer& e) {
    const Easer defaults;
    e.time = j.value("time", defaults.time);
    e.SetDuration(j.value("duration", defaults.duration));
    e.easeType = static_cast<EaseType>(j.value("easeType", static_cast<int32_t>(defaults.easeType)));
    e._isInitialized = false;
}

} // namespace Toolkit
