#pragma once
// Restarts the game from its first scene when F1 goes down.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

class BuildManager : public Engine::Component {
public:
    static constexpr const char* RestartKey = "F1";

    void Update() override;

    static void Reflect(Engine::Fields<BuildManager>&) {}
};
