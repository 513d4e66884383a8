#pragma once
// A level's own music: while the level is loaded, this loop of the sound bank's "music" section plays in
// place of the main scene's (GameSounds); once it goes, the loop it replaced comes back. Where no music
// plays (no GameSounds in the scene) it starts none.
#include <string>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class LevelMusic : public Engine::Component {
public:
    std::string music;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<LevelMusic>& f) { f.Field("music", &LevelMusic::music); }

private:
    std::string _replaced;
    bool _playing = false;
};

} // namespace Project::Scripts::Feel
