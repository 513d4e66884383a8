#pragma once
// Plays the engine's sound events through SDL2_mixer (loaded when sound is first opened): the bank's mixer
// decides what is heard (cool-down, voice limits), this only loads the clips and starts them, and keeps the
// music loop in step with what the game asks for (on, off, ducked). Also forwards vibration requests to a
// rumble device when one is plugged in. Without an audio device, or when not opened (headless runs),
// everything stays silent.
#include "engine/audio/SoundMixer.h"

#include <map>
#include <string>

struct Mix_Chunk;
struct _SDL_GameController;
struct _SDL_Haptic;

namespace App {

struct MixerLibrary;

class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // Opens the rumble devices, then the audio device, and loads the bank `bankPath`. A missing audio
    // device is not an error: it logs one information line and returns false; a broken bank logs an
    // error naming the file.
    bool Open(const std::string& bankPath);
    bool IsOpen() const { return _open; }
    // Once a frame: starts, stops or re-levels the music loop.
    void Update();
    void Close();

private:
    void OnSound(const Engine::SoundEvent& event);
    void OnVibrate(float strength, float seconds);
    void OpenRumble();
    void CloseRumble();

    Engine::SoundMixer _mixer;
    const MixerLibrary* _mix = nullptr;        // the library's calls, once sound was opened
    std::map<std::string, Mix_Chunk*> _chunks; // by clip path
    std::string _playingMusic;
    int _musicVolume = -1;
    bool _open = false; // the audio device
    bool _rumbleOpen = false;
    _SDL_GameController* _controller = nullptr;
    _SDL_Haptic* _haptic = nullptr;
};

} // namespace App
