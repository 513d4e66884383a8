/*
 * Starts the music and resets the money streak when enabled, then answers zone openings and level
 * wins with a sound and a vibration. The subscriptions last exactly as long as the component is
 * enabled.
 */
#include "game/feel/GameSounds.h"

#include "engine/audio/Sound.h"
#include "engine/input/Haptics.h"
#include "game/core/EventBus.h"
#include "game/core/GameSoundNames.h"

namespace Project::Scripts::Feel {

using Core::EventBus;
namespace SoundNames = Core::SoundNames;

void GameSounds::OnEnable() {
    Core::MoneyStreak::Reset(moneyStreakWindow); // a new scene starts its clock again
    Engine::Sound::SetMusic(music);
    EventBus::OnZoneOpen.Add(this, &GameSounds::OnZoneOpen);
    EventBus::OnLevelWin.Add(this, &GameSounds::OnLevelWin);
}

// Each handler added in OnEnable is removed here; a new subscription there needs its counterpart
// in this method.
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
