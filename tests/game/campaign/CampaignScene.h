#pragma once
// The shipped main scene started at a chosen level of the campaign, run headless with fixed steps, for
// the tests of the upgrades, the hired staff and the level templates.
#include <string>

#include "debug/DebugTypes.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/managers/LevelManager.h"
#include "game/player/SupplyTestScene.h"

namespace CampaignTest {

struct CampaignScene {
    // `completed` levels counted as done: the scene opens the level after them.
    explicit CampaignScene(int completed) {
        Engine::Screen::SetSize(540, 960);
        Engine::Storage::SetInt(Project::Scripts::Managers::LevelManager::PrefsLevelKey, completed);
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        scene.System<Engine::Templates>().LoadScene("scenes/main.json");
        Run(0.1);
    }
    ~CampaignScene() { Engine::Input::Reset(); }

    void Run(double seconds) {
        const double end = Engine::Time::TimeSinceStartPrecise() + seconds;
        while (Engine::Time::TimeSinceStartPrecise() < end)
            scene.Step(1.f / 60.f);
    }
    Project::Scripts::Managers::LevelManager& Levels() {
        return *scene.FindObjectOfType<Project::Scripts::Managers::LevelManager>();
    }
    std::string LevelName() { return Levels().GetCurrentLevelObject()->Name(); }
    Engine::SceneObject& Player() { return *scene.FindWithTag("Player"); }
    // Puts the character down on a ground point (its triggers see it at the next physics step).
    void PlaceCharacter(const Engine::Vec3& at) {
        Player().GetTransform().SetPosition(Engine::Vec3(at.x, 0.f, at.z));
        Run(0.1);
    }
    // A press and release over the middle of a UI element, as a finger would.
    void Click(const Engine::RectTransform& element) {
        const Engine::Vec2 at = element.GetScreenRect().Center();
        Engine::Input::PointerDown(at);
        Run(1.0 / 60.0);
        Engine::Input::PointerUp(at);
        Run(1.0 / 60.0);
    }

    SupplyTest::StorageFolder storage; // first: the stored level count goes there
    Engine::Scene scene;
};

} // namespace CampaignTest
