#pragma once
// Sets the frame-rate target when the game starts; nothing else.
#include "engine/core/Time.h"
#include "toolkit/core/LazyComponentSingleton.h"

namespace Project::Scripts::Managers {

class GameManager : public Toolkit::LazyComponentSingleton<GameManager> {
public:
    void Awake() override { Engine::Time::SetTargetFrameRate(60); }
};

} // namespace Project::Scripts::Managers
