#pragma once
// The game's sound events and the scene piece that drives the music and the level-wide sounds (and the
// buzz of a rumble device on the same level events). The
// events are raised through the engine's Sound service wherever they happen; this component, placed in
// the main scene, picks the music loop and answers the level events. Without it the same events are
// raised (and heard), only the music stays off.
#include <string>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

namespace SoundNames {
inline constexpr const char* ItemPickedUp = "ItemPickedUp";
inline constexpr const char* ItemDropped = "ItemDropped";
inline constexpr const char* MachineFinished = "MachineFinished";
inline constexpr const char* TruckArrived = "TruckArrived";
inline constexpr const char* MoneyCollected = "MoneyCollected";
inline constexpr const char* MoneyPaid = "MoneyPaid";
inline constexpr const char* ZoneOpened = "ZoneOpened";
inline constexpr const char* CustomerPaid = "CustomerPaid";
inline constexpr const char* MovieStarted = "MovieStarted";
inline constexpr const char* LevelWon = "LevelWon";
} // namespace SoundNames

class GameSounds : public Engine::Component {
public:
    // The loop of the sound bank's "music" section to play.
    std::string music = "MusicLoop";
    // Pieces of money collected closer together than this (real seconds) climb one pitch step each.
    float moneyStreakWindow = 0.6f;
    // Buzzes (strength 0..1, seconds) on a rumble device, when vibration is allowed.
    Engine::Vec2 zoneOpenVibration{0.5f, 0.15f};
    Engine::Vec2 levelWinVibration{0.9f, 0.4f};

    // Raises MoneyCollected one step above the previous piece when it follows within the window.
    static void RaiseMoneyCollected();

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

    static inline float _streakWindow = 0.6f;
    static inline double _lastCoin = -1e9;
    static inline int _streak = 0;
};

} // namespace Project::Scripts::Feel
