#pragma once
// The names of the game's sound events, raised through the engine's Sound service wherever they happen
// (the sound bank maps them to sounds; game/feel/GameSounds answers the level-wide ones and drives the
// music), and the money streak: pieces of money collected closer together than a window climb one pitch
// step each.
namespace Project::Scripts::Core {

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

class MoneyStreak {
public:
    MoneyStreak() = delete;
    // Raises MoneyCollected one step above the previous piece when it follows within the window.
    static void RaiseMoneyCollected();
    // Starts counting again with a window of `seconds` (real time), as a new scene does.
    static void Reset(float seconds);

private:
    static inline float _window = 0.6f;
    static inline double _lastCoin = -1e9;
    static inline int _streak = 0;
};

} // namespace Project::Scripts::Core
