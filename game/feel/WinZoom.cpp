/*
 * Dips the camera's field of view and brings it back after a win. OnLevelWin starts the clock and
 * stores the field of view to return to, and LateUpdate then advances the clock and writes the
 * narrowed value each frame until the duration is over. A negative _time means idle, and IsZooming
 * tests just that, so every path that ends a zoom puts back _baseFov and sets _time to -1.
 */
#include "game/feel/WinZoom.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/EventBus.h"
#include "game/feel/GameJuice.h"
#include "game/feel/Preferences.h"

namespace Project::Scripts::Feel {

void WinZoom::OnEnable() {
    Core::EventBus::OnLevelWin.Add(this, &WinZoom::OnLevelWin);
}

void WinZoom::OnDisable() {
    Core::EventBus::OnLevelWin.Remove(this, &WinZoom::OnLevelWin);
    // Disabling in mid-zoom would otherwise leave the camera at its narrowed value, as LateUpdate
    // no longer gets to restore it.
    if (auto* camera = GetSceneObject().GetComponent<Engine::Camera>(); camera && IsZooming())
        camera->fieldOfView = _baseFov;
    _time = -1.f;
}

void WinZoom::OnLevelWin() {
    auto* camera = GetSceneObject().GetComponent<Engine::Camera>();
    if (!camera || !GameJuice::Active()) return;
    // A second win during a zoom restarts the clock but keeps the first _baseFov; reading the
    // camera then would store a narrowed value as the one to return to.
    if (!IsZooming()) _baseFov = camera->fieldOfView;
    _time = 0.f;
}

void WinZoom::LateUpdate() {
    // Stands before the idle check, so confetti is stopped on any frame it is found alive, zooming
    // or not.
    if (Preferences::ReducedMotion() && winConfetti && winConfetti->IsAlive()) winConfetti->Stop();
    if (!IsZooming()) return;
    auto* camera = GetSceneObject().GetComponent<Engine::Camera>();
    const GameJuice* juice = GameJuice::Active();
    _time += Engine::Time::DeltaTime();
    // With no active GameJuice, t becomes 1 and the zoom ends in the branch below, so juice is not
    // null where the sine is computed. The lower bound keeps a zero duration from dividing by
    // zero.
    const float t = juice ? _time / std::max(juice->winZoomDuration, 1e-3f) : 1.f;
    if (!camera) return;
    if (t >= 1.f) {
        camera->fieldOfView = _baseFov;
        _time = -1.f;
        return;
    }
    // Half a sine wave: no change at t = 0, deepest at 0.5, back at 1. With a base of 60 and
    // winZoom 0.1, the middle gives 60 * (1 - 0.1) = 54.
    camera->fieldOfView = _baseFov * (1.f - juice->winZoom * std::sin(3.14159265f * t));
}

} // namespace Project::Scripts::Feel
