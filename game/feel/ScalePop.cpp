#include "game/feel/ScalePop.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Project::Scripts::Feel {

void ScalePop::Begin(float peak, float duration) {
    // A pop over a running one keeps the scale the first started from.
    if (!IsPopping()) _base = GetTransform().LocalScale();
    _peak = peak;
    _duration = duration;
    _time = 0.f;
    SetEnabled(true);
}

void ScalePop::Update() {
    _time += Engine::Time::DeltaTime();
    if (!IsPopping()) {
        GetTransform().SetLocalScale(_base);
        SetEnabled(false);
        return;
    }
    const float k = 1.f + (_peak - 1.f) * std::sin(3.14159265f * _time / _duration);
    GetTransform().SetLocalScale(_base * k);
}

} // namespace Project::Scripts::Feel
