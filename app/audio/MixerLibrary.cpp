/*
 * Hands out a table of SDL2_mixer functions, so callers use pointers and needn't link the library.
 * The browser build fills it with linked addresses; elsewhere the first Get opens the shared
 * library and binds each name. That result is kept, failure included, so later calls repeat the
 * same answer without trying again.
 */
#include "app/audio/MixerLibrary.h"

#include <SDL.h>

namespace App {

#ifdef __EMSCRIPTEN__

const MixerLibrary* MixerLibrary::Get(std::string&) {
    // Filled by position, so the order must match the members of MixerLibrary.
    static const MixerLibrary linked{&Mix_OpenAudio,        &Mix_CloseAudio,  &Mix_AllocateChannels,
                                     &Mix_ReserveChannels,  &Mix_LoadWAV_RW,  &Mix_FreeChunk,
                                     &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Volume};
    return &linked;
}

#else

namespace {

constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

// F is deduced from the table's member, which gives the untyped address its proper signature.
template <class F> bool Bind(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!function) error = std::string(LibraryName) + " has no " + name;
    return function != nullptr;
}

struct Loaded {
    MixerLibrary calls{};
    bool ok = false;
    std::string error;

    Loaded() {
        void* library = SDL_LoadObject(LibraryName);
        if (!library) {
            error = std::string(LibraryName) + " can't be loaded: " + SDL_GetError();
            return;
        }
        // Stops at the first missing function, so the error names that one.
        ok = Bind(library, "Mix_OpenAudio", calls.OpenAudio, error) &&
             Bind(library, "Mix_CloseAudio", calls.CloseAudio, error) &&
             Bind(library, "Mix_AllocateChannels", calls.AllocateChannels, error) &&
             Bind(library, "Mix_ReserveChannels", calls.ReserveChannels, error) &&
             Bind(library, "Mix_LoadWAV_RW", calls.LoadWAV_RW, error) &&
             Bind(library, "Mix_FreeChunk", calls.FreeChunk, error) &&
             Bind(library, "Mix_PlayChannelTimed", calls.PlayChannelTimed, error) &&
             Bind(library, "Mix_HaltChannel", calls.HaltChannel, error) &&
             Bind(library, "Mix_Volume", calls.Volume, error);
        // Pointers already bound are now stale, but Get returns null while ok is false.
        if (!ok) SDL_UnloadObject(library);
    }
};

} // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    static const Loaded loaded;
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.calls : nullptr;
}

#endif

} // namespace App
