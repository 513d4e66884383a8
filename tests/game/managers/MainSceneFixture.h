#pragma once
// The shipped main scene loaded from assets/ with a fresh key-value store, stepped at 60 frames a second.
#include "debug/DebugTypes.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/managers/LevelManager.h"
#include "game/player/SupplyTestScene.h"

namespace MainSceneTest {

struct MainScene {
    MainScene() {
        Project::RegisterGameTypes();
        RegisterDebugTypes(); // the main scene carries the tester tools
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        auto& templates = scene.System<Engine::Templates>();
        templates.LoadScene("scenes/main.json");
    }
    void Run(double seconds) {
        const double end = Engine::Time::TimeSinceStartPrecise() + seconds;
        while (Engine::Time::TimeSinceStartPrecise() < end)
            scene.Step(1.f / 60.f);
    }
    Project::Scripts::Managers::LevelManager& Levels() {
        return *scene.FindObjectOfType<Project::Scripts::Managers::LevelManager>();
    }
    Engine::SceneObject& Player() { return *scene.FindWithTag("Player"); }

    SupplyTest::StorageFolder storage;
    Engine::Scene scene;
};

} // namespace MainSceneTest
