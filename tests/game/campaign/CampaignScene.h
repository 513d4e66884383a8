#pragma once
// The shipped main scene started at a chosen level of the campaign, run headless with fixed steps, for
// the tests of the upgrades, the hired staff and the level templates.
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/managers/LevelManager.h"
#include "game/managers/MainSceneFixture.h"

namespace CampaignTest {

struct CampaignScene : MainSceneTest::MainScene {
    // `completed` levels counted as done: the scene opens the level after them.
    explicit CampaignScene(int completed) : MainScene(completed) {
        Engine::Screen::SetSize(540, 960);
        Run(0.1);
    }
    ~CampaignScene() { Engine::Input::Reset(); }

    std::string LevelName() { return Levels().GetCurrentLevelObject()->Name(); }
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
};

} // namespace CampaignTest
