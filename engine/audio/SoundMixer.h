#pragma once
// Decides which raised sound events are heard: each event waits its cool-down between two plays and
// holds at most its own number of voices, and all events together at most the bank's voice limit, so a
// hundred coins in a second play a handful of ticks, not a hundred voices. Knows no device: the app's
// audio output asks Admit() and plays what it returns; tests ask it directly.
//
// The bank is a JSON file (assets/audio/sounds.json):
//   { "voiceLimit": 8,
//     "music": { "MusicLoop": { "file": "music_loop.ogg", "volume": 0.4, "duckedVolume": 0.1 } },
//     "events": { "ItemPickedUp": { "files": ["pickup.wav"], "volume": 0.7, "cooldown": 0.05,
//                                   "voices": 2 }, ... } }
// "files" lists the event's pitch steps, lowest first; paths are relative to the bank's folder. Each
// clip (PCM WAV or Ogg Vorbis) has its length read from its headers.
#include "engine/audio/Sound.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

struct SoundClip {
    std::string path;   // full path
    float length = 0.f; // seconds
};

struct SoundEventSettings {
    std::vector<SoundClip> steps;
    float volume = 1.f;
    float cooldown = 0.f;
    int voices = 1;
};

struct MusicSettings {
    SoundClip clip;
    float volume = 1.f;
    float duckedVolume = 0.f;
};

class SoundMixer {
public:
    // Reads the bank. False with `error` naming the file and the fault; the mixer is then empty.
    bool Load(const std::string& path, std::string& error);

    // The clip to play for `event` at real time `now`, or nullptr when effects are off, the event is
    // unknown, cooling down, or out of voices. An admitted clip holds a voice for its length.
    const SoundClip* Admit(const SoundEvent& event, double now);
    float Volume(const std::string& event) const;
    int ActiveVoices(double now) const;
    int VoiceLimit() const { return _voiceLimit; }
    const SoundEventSettings* Event(const std::string& name) const;
    const MusicSettings* Music(const std::string& name) const;
    const std::map<std::string, SoundEventSettings>& Events() const { return _events; }
    const std::map<std::string, MusicSettings>& MusicTracks() const { return _music; }

private:
    struct Voice {
        std::string event;
        double end = 0.0;
    };
    void Expire(double now);

    int _voiceLimit = 8;
    std::map<std::string, SoundEventSettings> _events;
    std::map<std::string, MusicSettings> _music;
    std::map<std::string, double> _lastPlayed;
    std::vector<Voice> _voices;
};

// Length in seconds of a PCM WAV or an Ogg Vorbis file; false with `error` when it is missing or neither.
bool ClipLength(const std::string& path, float& seconds, std::string& error);

} // namespace Engine
