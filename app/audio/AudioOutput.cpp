/*
 * Turns engine events into sound and rumble. Open loads every clip of the bank into _chunks and
 * registers callbacks under this object's key; raised sounds then reach OnSound, which only looks
 * up a loaded clip, and vibration requests reach OnVibrate. Music is polled instead: Update
 * compares what the game wants with what is playing. Sound and rumble have separate open flags, so
 * either can be there without the other, and Close undoes both.
 */
#include "app/audio/AudioOutput.h"

#include "app/audio/MixerLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace App {

namespace {
// Channel 0 carries the music loop; the effects share the rest.
constexpr int MusicChannel = 0;

// Rounds to the nearest step of the mixer's 0 to 128 scale and clamps: 0.5 gives 64, 0.3 gives 38
// (38.4 rounded), 1.5 gives 128.
int MixVolume(float volume) {
    return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}
} // namespace

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open(const std::string& bankPath) {
    // Reopening starts from nothing, so callbacks aren't registered twice and old chunks are
    // freed.
    Close();
    OpenRumble(); // a controller may rumble on a machine without sound
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    // A driver that lists no output device has none to open (and opening would only print the
    // driver's own complaints).
    if (SDL_GetNumAudioDevices(0) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        Engine::Log::Info(std::string("No audio device (") + (driver ? driver : "the audio driver") +
                          " lists none); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::string missing;
    _mix = MixerLibrary::Get(missing);
    if (!_mix) {
        Engine::Log::Error("No sound library (" + missing + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (_mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Engine::Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Set before the bank loads, because Close skips the audio teardown while this is false, and
    // the failure path below relies on it.
    _open = true;
    std::string error;
    if (!_mixer.Load(bankPath, error)) {
        Engine::Log::Error(error);
        Close();
        return false;
    }
    // One channel more than the voice limit, for the music: a limit of 8 gives 9 channels, 0 for
    // music and 1 to 8 for effects.
    _mix->AllocateChannels(_mixer.VoiceLimit() + 1);
    // Keeps channel 0 out of the choice when OnSound asks for any free channel, so an effect can't
    // take the music's place.
    _mix->ReserveChannels(1);
    auto load = [this](const Engine::SoundClip& clip) {
        // Events may share a clip; it is loaded once. One that fails to load is logged and left
        // out, and OnSound then skips it.
        if (_chunks.count(clip.path)) return;
        Mix_Chunk* chunk = _mix->LoadWAV_RW(SDL_RWFromFile(clip.path.c_str(), "rb"), 1);
        if (!chunk)
            Engine::Log::Error(clip.path + ": " + SDL_GetError());
        else
            _chunks[clip.path] = chunk;
    };
    for (const auto& [name, settings] : _mixer.Events())
        for (const Engine::SoundClip& clip : settings.steps)
            load(clip);
    for (const auto& [name, music] : _mixer.MusicTracks())
        load(music.clip);
    // Registered last, when the chunks are loaded and the channels set up.
    Engine::Sound::OnRaised.Add(Engine::CallbackId::Key(this),
                                [this](const Engine::SoundEvent& e) { OnSound(e); });
    return true;
}

void AudioOutput::OpenRumble() {
    if (_rumbleOpen || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return;
    _rumbleOpen = true;
    Engine::Haptics::OnVibrate.Add(Engine::CallbackId::Key(this),
                                   [this](float s, float d) { OnVibrate(s, d); });
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    // A separate haptic device is tried only without a controller, and dropped again if it can't
    // do simple rumble.
    if (!_controller && SDL_NumHaptics() > 0) {
        _haptic = SDL_HapticOpen(0);
        if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
            SDL_HapticClose(_haptic);
            _haptic = nullptr;
        }
    }
}

void AudioOutput::CloseRumble() {
    if (!_rumbleOpen) return;
    Engine::Haptics::OnVibrate.Remove(Engine::CallbackId::Key(this));
    if (_controller) SDL_GameControllerClose(_controller);
    if (_haptic) SDL_HapticClose(_haptic);
    _controller = nullptr;
    _haptic = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    _rumbleOpen = false;
}

void AudioOutput::Close() {
    // Comes before the check of _open, since rumble may be running although sound never opened.
    CloseRumble();
    if (!_open) return;
    Engine::Sound::OnRaised.Remove(Engine::CallbackId::Key(this));
    // Stops all channels first, so no chunk is freed while it is still playing.
    _mix->HaltChannel(-1);
    for (auto& [path, chunk] : _chunks)
        _mix->FreeChunk(chunk);
    _chunks.clear();
    _mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Forgotten so that Update starts the music and sets its level again after a reopening.
    _playingMusic.clear();
    _musicVolume = -1;
    _open = false;
}

void AudioOutput::OnSound(const Engine::SoundEvent& event) {
    const Engine::SoundClip* clip = _mixer.Admit(event, Engine::Time::RealTimeSinceStart());
    if (!clip) return;
    auto it = _chunks.find(clip->path);
    if (it == _chunks.end()) return;
    // The first -1 asks for any free unreserved channel, 0 plays the clip once, and the last -1
    // sets no time limit. With no channel free the result is -1 and the sound is dropped.
    const int channel = _mix->PlayChannelTimed(-1, it->second, 0, -1);
    // The level belongs to the channel and outlasts the sound played there before, so it is set
    // for each sound.
    if (channel >= 0) _mix->Volume(channel, MixVolume(_mixer.Volume(event.name)));
}

void AudioOutput::OnVibrate(float strength, float seconds) {
    // A negative duration becomes 0; 0.25 s becomes 250 ms.
    const auto ms = static_cast<Uint32>(std::max(seconds, 0.f) * 1000.f);
    const float s = std::clamp(strength, 0.f, 1.f);
    if (_controller)
        SDL_GameControllerRumble(_controller, static_cast<Uint16>(s * 0xFFFF),
                                 static_cast<Uint16>(s * 0xFFFF), ms);
    else if (_haptic)
        SDL_HapticRumblePlay(_haptic, s, ms);
}

void AudioOutput::Update() {
    if (!_open) return;
    const std::string want = Engine::Sound::MusicOn() ? Engine::Sound::Music() : std::string();
    const Engine::MusicSettings* music = want.empty() ? nullptr : _mixer.Music(want);
    // Null when music is off, none is named, or the bank doesn't know the name; each of these
    // stops the loop.
    if (!music) {
        if (!_playingMusic.empty()) _mix->HaltChannel(MusicChannel);
        _playingMusic.clear();
        return;
    }
    if (_playingMusic != want) {
        auto it = _chunks.find(music->clip.path);
        if (it == _chunks.end()) return;
        _mix->PlayChannelTimed(MusicChannel, it->second, -1, -1);
        _playingMusic = want;
        // No real level equals -1, so the comparison below is sure to set the volume for the new
        // track.
        _musicVolume = -1;
    }
    const int volume = MixVolume(Engine::Sound::MusicDucked() ? music->duckedVolume : music->volume);
    if (volume != _musicVolume) _mix->Volume(MusicChannel, volume);
    _musicVolume = volume;
}

} // namespace App
