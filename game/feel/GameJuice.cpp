#include "game/feel/GameJuice.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/feel/Preferences.h"

namespace Project::Scripts::Feel {

const GameJuice* GameJuice::Active() {
    if (!_current || !_current->IsActiveAndEnabled() || Preferences::ReducedMotion()) return nullptr;
    return _current.Get();
}

void GameJuice::Pop(Engine::SceneObject& item) {
    const GameJuice* juice = Active();
    if (!juice || item.DestroyRequested()) return;
    ScalePop* pop = item.GetComponent<ScalePop>();
    if (!pop) pop = &item.AddComponent<ScalePop>();
    pop->Begin(juice->popScale, juice->popDuration);
}

void GameJuice::OnEnable() {
    _current = this;
}

void GameJuice::OnDisable() {
    if (_current.Get() == this) _current = {};
}

void GameJuice::Reflect(Engine::Fields<GameJuice>& f) {
    f.Field("popScale", &GameJuice::popScale);
    f.Field("popDuration", &GameJuice::popDuration);
    f.Field("moneyPunchScale", &GameJuice::moneyPunchScale);
    f.Field("moneyPunchDuration", &GameJuice::moneyPunchDuration);
    f.Field("moneyCountDuration", &GameJuice::moneyCountDuration);
    f.Field("floatRise", &GameJuice::floatRise);
    f.Field("floatDuration", &GameJuice::floatDuration);
    f.Field("floatMergeWindow", &GameJuice::floatMergeWindow);
    f.Field("winZoom", &GameJuice::winZoom);
    f.Field("winZoomDuration", &GameJuice::winZoomDuration);
    f.Field("dustInterval", &GameJuice::dustInterval);
    f.Field("dustMinSpeed", &GameJuice::dustMinSpeed);
    f.Field("dustCount", &GameJuice::dustCount);
}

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
