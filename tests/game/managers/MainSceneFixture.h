#pragma once
// The shipped main scene loaded from assets/ with a fresh key-value store, stepped at 60 frames a second;
// `completed` levels counted as done open the level after them.
#include "debug/DebugTypes.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/SupplyTestScene.h"
#include "game/zones/Zone.h"

namespace MainSceneTest {

struct MainScene {
    explicit MainScene(int completed = 0) {
        if (completed)
            Engine::Storage::SetInt(Project::Scripts::Managers::LevelManager::PrefsLevelKey, completed);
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
    // Gives the character the price of the unlock zone at `path` and stands it there until the zone has
    // opened; false when it does not open.
    bool OpenZone(const std::string& path) {
        Engine::SceneObject* at = scene.Find(path);
        auto* zone = at ? at->GetComponent<Project::Scripts::Zones::Zone>() : nullptr;
        if (!zone) return false;
        Project::Scripts::Player::PlayerMoney::AddMoney(zone->UnlockMoney());
        Player().GetTransform().SetPosition(zone->GetTransform().Position());
        for (int frame = 0; frame < 60 * 30 && zone->UnlockMoney() > 0; ++frame)
            scene.Step(1.f / 60.f);
        return zone->UnlockMoney() == 0;
    }
    // Opens the row zones of a hall one after another (each shows once the one before it has opened).
    bool OpenEveryRow(const std::string& hall) {
        for (int row = 1;; ++row) {
            const std::string path = hall + "/ZoneRow" + std::to_string(row);
            for (int frame = 0; frame < 10 && !scene.Find(path); ++frame)
                scene.Step(1.f / 60.f);
            if (!scene.Find(path)) return row > 1;
            if (!OpenZone(path)) return false;
        }
    }

    SupplyTest::StorageFolder storage;
    Engine::Scene scene;
};

} // namespace MainSceneTest
