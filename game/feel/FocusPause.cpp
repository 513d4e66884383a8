/*
 * Reacts to the application's focus signal and keeps one flag, so each pause saves the time scale
 * once and puts it back once.
 */
#include "game/feel/FocusPause.h"

#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/storage/Application.h"

namespace Project::Scripts::Feel {

void FocusPause::OnEnable() {
    Engine::Application::OnFocusChanged.Add(this, &FocusPause::OnFocusChanged);
    if (!Engine::Application::IsFocused()) OnFocusChanged(false);
}

void FocusPause::OnDisable() {
    Engine::Application::OnFocusChanged.Remove(this, &FocusPause::OnFocusChanged);
    // Disabled while paused, it resumes now, since later focus events no longer reach it.
    if (_paused) OnFocusChanged(true);
}

void FocusPause::OnFocusChanged(bool focused) {
    // A repeated "unfocused" would save the 0 set below as the scale to restore.
    if (focused == !_paused) return;
    _paused = !focused;
    if (_paused) {
        _timeScale = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0.f);
    } else {
        Engine::Time::SetTimeScale(_timeScale);
    }
    Engine::Sound::SetMusicDucked(_paused);
}

} // namespace Project::Scripts::Feel
