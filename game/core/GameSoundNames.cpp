/*
 * Measures the real-time gap between money pieces and raises the sound with the running count as
 * its step.
 */
#include "game/core/GameSoundNames.h"

#include "engine/audio/Sound.h"
#include "engine/core/Time.h"

namespace Project::Scripts::Core {

void MoneyStreak::RaiseMoneyCollected() {
    const double now = Engine::Time::RealTimeSinceStart();
    // With a window of 0.6, pieces at 10.0, 10.5 and 11.2 raise steps 0, 1 and 0.
    _streak = now - _lastCoin <= _window ? _streak + 1 : 0;
    _lastCoin = now;
    Engine::Sound::Raise(SoundNames::MoneyCollected, _streak);
}

void MoneyStreak::Reset(float seconds) {
    _window = seconds;
    _lastCoin = -1e9;
    _streak = 0;
}

} // namespace Project::Scripts::Core
