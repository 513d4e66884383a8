#pragma once
// The SDL2_mixer calls the audio output makes. The desktop program loads the library when sound is first
// opened, so a run that never opens sound (headless runs, tests, the balance runner) neither loads it nor
// the dozens of decoder libraries it links; the browser build has it linked in.
#include <SDL_mixer.h>

#include <string>

namespace App {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;

    // The library, loaded on the first call and kept for the program's life; null, with `error` saying
    // why, when it can't be loaded.
    static const MixerLibrary* Get(std::string& error);
};

} // namespace App
