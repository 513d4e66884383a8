#pragma once
// Keeps the debug panel's level-name label on the current level: sets it through the panel's manager on
// the same object whenever a level is (re)created, and once at start for the level already there.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

class DebugLevelName : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static void Reflect(Engine::Fields<DebugLevelName>&) {}

private:
    void Show();
};
