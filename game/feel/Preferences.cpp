/*
 * Maps each preference to a stored value and passes sound, music and vibration on to their engine
 * services. Shadows go through the renderer's settings instead, and reduced motion is read from
 * storage when asked.
 */
#include "game/feel/Preferences.h"

#include "engine/audio/Sound.h"
#include "engine/input/Haptics.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Storage.h"

namespace Project::Scripts::Feel {

std::string_view Preferences::Key(Preference p) {
    switch (p) {
    case Preference::Sound:
        return "SoundOn";
    case Preference::Music:
        return "MusicOn";
    case Preference::Vibration:
        return "VibrationOn";
    case Preference::ReducedMotion:
        return "ReducedMotion";
    case Preference::Shadows:
        return Engine::RenderSettings::ShadowsKey;
    }
    return "";
}

bool Preferences::Get(Preference p) {
    if (p == Preference::Shadows) return Engine::RenderSettings::Shadows() != Engine::ShadowQuality::Off;
    // With nothing stored, reduced motion is off and the other switches are on.
    return Engine::Storage::GetInt(Key(p), p == Preference::ReducedMotion ? 0 : 1) != 0;
}

void Preferences::Set(Preference p, bool on) {
    if (p == Preference::Shadows)
        Engine::RenderSettings::SetShadows(on ? Engine::ShadowQuality::Low : Engine::ShadowQuality::Off);
    else
        Engine::Storage::SetInt(Key(p), on ? 1 : 0);
    // Runs after the store, because Apply reads the values back through Get.
    Apply();
}

// Has to run once at start as well, or the services would not know the stored choices until a
// switch is changed.
void Preferences::Apply() {
    Engine::Sound::SetEffectsOn(Get(Preference::Sound));
    Engine::Sound::SetMusicOn(Get(Preference::Music));
    Engine::Haptics::SetEnabled(Get(Preference::Vibration));
}

} // namespace Project::Scripts::Feel
