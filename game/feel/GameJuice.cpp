/*
 * Keeps one enabled instance as the shared tuning and plays the pop when an item lands. Callers
 * reach the values through the static accessor, whose null result means that no motion should
 * play, so it has to be checked on each use.
 */
#include "game/feel/GameJuice.h"

#include "game/core/EventBus.h"
#include "game/feel/Preferences.h"
#include "game/feel/ScalePop.h"

namespace Project::Scripts::Feel {

const GameJuice* GameJuice::Active() {
    if (!_current || !_current->IsActiveAndEnabled() || Preferences::ReducedMotion()) return nullptr;
    return _current.Get();
}

// The item keeps its ScalePop, and later landings reuse it instead of adding another component.
void GameJuice::Pop(Engine::SceneObject& item) {
    const GameJuice* juice = Active();
    if (!juice || item.DestroyRequested()) return;
    ScalePop* pop = item.GetComponent<ScalePop>();
    if (!pop) pop = &item.AddComponent<ScalePop>();
    pop->Begin(juice->popScale, juice->popDuration);
}

void GameJuice::OnEnable() {
    _current = this;
    Core::EventBus::OnItemLanded.Add(this, &GameJuice::OnItemLanded);
}

void GameJuice::OnDisable() {
    Core::EventBus::OnItemLanded.Remove(this, &GameJuice::OnItemLanded);
    // Clears the shared reference only if it is still this instance; otherwise disabling an older
    // one would drop its successor.
    if (_current.Get() == this) _current = {};
}

void GameJuice::OnItemLanded(Engine::SceneObject& item) {
    // Each enabled instance is subscribed, so without this check two of them would pop the same
    // item twice.
    if (_current.Get() == this) Pop(item);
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

} // namespace Project::Scripts::Feel
