#pragma once
// Named sound events. Game code raises them; whatever plays sound (the app's audio output) listens to
// OnRaised. Nothing here touches a device, so headless runs raise the same events in silence, and tests
// read what was raised from Raised().
//
// Also the player's sound preferences (effects and music on or off) and the music state: which loop
// should play and whether it is ducked (quieter while the game is paused).
#include "engine/core/CallbackList.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SoundEvent {
    std::string name;
    // Which of the event's pitch steps to play (0 = the base sound); the output clamps it to the steps
    // it has.
    int step = 0;
    // Real seconds since start when it was raised.
    double time = 0.0;
};

class Sound {
public:
    // Raises `name`; recorded even while effects are off (the output decides what it plays).
    static void Raise(std::string_view name, int step = 0);
    // Every event raised since the last ClearRaised, oldest first (the oldest are dropped beyond 4096).
    static const std::vector<SoundEvent>& Raised() { return _raised; }
    static size_t RaisedCount(std::string_view name);
    static void ClearRaised() { _raised.clear(); }
    static inline CallbackList<const SoundEvent&> OnRaised;

    static bool EffectsOn() { return _effectsOn; }
    static void SetEffectsOn(bool on) { _effectsOn = on; }
    static bool MusicOn() { return _musicOn; }
    static void SetMusicOn(bool on) { _musicOn = on; }
    // The loop the game wants to hear ("" for none).
    static const std::string& Music() { return _music; }
    static void SetMusic(std::string name) { _music = std::move(name); }
    static bool MusicDucked() { return _musicDucked; }
    static void SetMusicDucked(bool ducked) { _musicDucked = ducked; }

private:
    static inline std::vector<SoundEvent> _raised;
    static inline bool _effectsOn = true;
    static inline bool _musicOn = true;
    static inline bool _musicDucked = false;
    static inline std::string _music;
};

} // namespace Engine
