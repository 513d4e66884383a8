/*
 * Raises the sounds of money, zone openings and the win, with a vibration for the last two. The
 * money streak is static, so a piece can be reported without an instance; an enabled component
 * supplies its window and resets it.
 */
#include "game/feel/GameSounds.h"

#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "game/core/EventBus.h"

namespace Project::Scripts::Feel {

using Core::EventBus;

void GameSounds::RaiseMoneyCollected() {
    const double now = Engine::Time::RealTimeSinceStart();
    // With a window of 0.6, pieces at 0, 0.5 and 1.0 seconds get steps 0, 1 and 2; one at 2.0
    // starts again at 0.
    _streak = now - _lastCoin <= _streakWindow ? _streak + 1 : 0;
    _lastCoin = now;
    Engine::Sound::Raise(SoundNames::MoneyCollected, _streak);
}

void GameSounds::OnEnable() {
    _streakWindow = moneyStreakWindow;
    _lastCoin = -1e9; // a new scene starts its clock again
    _streak = 0;
    Engine::Sound::SetMusic(music);
    EventBus::OnZoneOpen.Add(this, &GameSounds::OnZoneOpen);
    EventBus::OnLevelWin.Add(this, &GameSounds::OnLevelWin);
}

void GameSounds::OnDisable() {
    EventBus::OnZoneOpen.Remove(this, &GameSounds::OnZoneOpen);
    EventBus::OnLevelWin.Remove(this, &GameSounds::OnLevelWin);
    Engine::Sound::SetMusic("");
}

void GameSounds::OnZoneOpen() {
    Engine::Sound::Raise(SoundNames::ZoneOpened);
    Engine::Haptics::Vibrate(zoneOpenVibration.x, zoneOpenVibration.y);
}

void GameSounds::OnLevelWin() {
    Engine::Sound::Raise(SoundNames::LevelWon);
    Engine::Haptics::Vibrate(levelWinVibration.x, levelWinVibration.y);
}

} // namespace Project::Scripts::Feel
