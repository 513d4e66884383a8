#pragma once
// The player's settings: sound effects, music, vibration, reduced motion and shadows. Kept in the key-value
// store (1 on, 0 off) and applied at once to the engine's sound and vibration services; the game's own motion
// effects ask ReducedMotion(). Shadows share the renderer's stored quality: the switch turns them off or
// back on at the low quality.
#include <string_view>

namespace Project::Scripts::Feel {

enum class Preference { Sound, Music, Vibration, ReducedMotion, Shadows };

class Preferences {
public:
    Preferences() = delete;
    static bool Get(Preference p);
    // Stores and applies at once.
    static void Set(Preference p, bool on);
    // Applies the stored values (the defaults where none is stored) to the engine services.
    static void Apply();
    static bool ReducedMotion() { return Get(Preference::ReducedMotion); }
    static std::string_view Key(Preference p);
};

} // namespace Project::Scripts::Feel
