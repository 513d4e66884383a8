#include "game/feel/LevelMusic.h"

#include "engine/audio/Sound.h"

namespace Project::Scripts::Feel {

void LevelMusic::OnEnable() {
    _playing = !Engine::Sound::Music().empty() && !music.empty();
    if (!_playing) return;
    _replaced = Engine::Sound::Music();
    Engine::Sound::SetMusic(music);
}

void LevelMusic::OnDisable() {
    // Only while this level's loop is still the one playing: the scene may have stopped or changed it.
    if (_playing && Engine::Sound::Music() == music) Engine::Sound::SetMusic(_replaced);
    _playing = false;
}

} // namespace Project::Scripts::Feel
