#pragma once
// The scene piece that drives the music and the level-wide sounds (and the buzz of a rumble device on the
// same level events). The sound events (game/core/GameSoundNames.h) are raised through the engine's Sound
// service wherever they happen; this component, placed in the main scene, picks the music loop, sets the
// money streak's window and answers the level events. Without it the same events are raised (and heard),
// only the music stays off.
#include <string>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class GameSounds : public Engine::Component {
public:
    // The loop of the sound bank's "music" section to play.
    std::string music = "MusicLoop";
    // Pieces of money collected closer together than this (real seconds) climb one pitch step each.
    float moneyStreakWindow = 0.6f;
    // Buzzes (strength 0..1, seconds) on a rumble device, when vibration is allowed.
    Engine::Vec2 zoneOpenVibration{0.5f, 0.15f};
    Engine::Vec2 levelWinVibration{0.9f, 0.4f};

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<GameSounds>& f) {
        f.Field("music", &GameSounds::music);
        f.Field("moneyStreakWindow", &GameSounds::moneyStreakWindow);
        f.Field("zoneOpenVibration", &GameSounds::zoneOpenVibration);
        f.Field("levelWinVibration", &GameSounds::levelWinVibration);
    }

private:
    void OnZoneOpen();
    void OnLevelWin();
};

} // namespace Project::Scripts::Feel
