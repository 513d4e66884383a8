#pragma once
// The shipped main scene started at a chosen level of the campaign, run headless with fixed steps, for
// the tests of the upgrades, the hired staff and the level templates.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/areas/Cinema.h"
#include "game/managers/LevelManager.h"
#include "game/managers/MainSceneFixture.h"
#include "game/player/PlayerMoney.h"
#include "game/zones/Zone.h"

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
    // Gives the character the zone's price and stands it there until the zone is paid (once its hall's
    // movie, which keeps a zone from taking money, is over), then back where it stood; false when the
    // zone does not open.
    bool PayZone(Project::Scripts::Zones::Zone& zone) {
        const Engine::Vec3 from = Player().GetTransform().Position();
        while (zone._cinema && zone._cinema->IsVideoPlaying())
            scene.Step(1.f / 60.f);
        Project::Scripts::Player::PlayerMoney::AddMoney(zone.UnlockMoney());
        PlaceCharacter(zone.GetTransform().Position());
        for (int frame = 0; frame < 60 * 30 && zone.UnlockMoney() > 0; ++frame)
            scene.Step(1.f / 60.f);
        PlaceCharacter(from);
        return zone.UnlockMoney() == 0;
    }
    // The zones showing that still want money.
    std::vector<Project::Scripts::Zones::Zone*> ShowingZones() {
        std::vector<Project::Scripts::Zones::Zone*> zones;
        for (auto* z : scene.FindObjectsOfType<Project::Scripts::Zones::Zone>())
            if (z->UnlockMoney() > 0) zones.push_back(z);
        return zones;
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
