// Every level template of the campaign: it loads without a warning, its level zone waits for every row so
// no order of stepping on zones can lock the level, each of its areas takes the character, and the autopilot
// wins it from a fresh copy.
#include <gtest/gtest.h>

#include <set>

#include "app/autopilot/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/areas/Area.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/campaign/CampaignScene.h"
#include "game/core/EventBus.h"
#include "game/zones/LevelZone.h"
#include "game/zones/ZoneGate.h"

using namespace Project::Scripts;

namespace {

struct WinWatch {
    bool won = false;
    void OnWin() { won = true; }
};

class CampaignSmoke : public ::testing::TestWithParam<int> {};

TEST_P(CampaignSmoke, LoadsTakesTheCharacterInEveryAreaAndIsWonByTheAutopilot) {
    const int level = GetParam();
    Engine::Log::Capture log;
    Engine::Random::Seed(static_cast<uint64_t>(level));
    CampaignTest::CampaignScene s(level - 1);
    ASSERT_EQ(s.LevelName(), "Level" + std::to_string(level));

    // The level zone cannot be the first zone stepped on: a gate shows it once every row of the level is
    // open (tests/game/campaign/ZoneOrderTests.cpp pays the zones in turn).
    int levelZones = 0;
    for (Zones::LevelZone* win : s.scene.FindObjectsOfType<Zones::LevelZone>(true)) {
        ++levelZones;
        EXPECT_FALSE(win->GetSceneObject().ActiveInHierarchy());
        std::set<const Engine::SceneObject*> rows, waited;
        for (Areas::Cinema* hall : s.scene.FindObjectsOfType<Areas::Cinema>())
            for (const auto& row : hall->foodDropAreas)
                if (row) rows.insert(&row->GetSceneObject());
        for (Zones::ZoneGate* gate : s.scene.FindObjectsOfType<Zones::ZoneGate>())
            if (gate->target.Get() == &win->GetSceneObject())
                for (const auto& o : gate->waitFor)
                    waited.insert(o.Get());
        EXPECT_EQ(waited, rows) << "the level zone's gate waits for every row";
    }
    EXPECT_EQ(levelZones, 1);

    const Engine::Vec3 start = s.Player().GetTransform().Position();
    int areas = 0;
    for (Areas::Area* area : s.scene.FindObjectsOfType<Areas::Area>()) {
        const auto* trigger = area->GetComponent<Engine::Collider>();
        if (!trigger || !trigger->Enabled()) continue; // a counter without an order takes nobody yet
        Engine::Vec3 lo, hi;
        trigger->Bounds(lo, hi);
        s.PlaceCharacter((lo + hi) * 0.5f);
        EXPECT_TRUE(area->IsPlayerIn()) << area->GetSceneObject().Name();
        s.PlaceCharacter(start);
        EXPECT_FALSE(area->IsPlayerIn()) << area->GetSceneObject().Name();
        ++areas;
    }
    EXPECT_GE(areas, 3) << "machines and the film-roll area at least";

    // A fresh copy, played by the autopilot.
    s.Levels().ReplayLevel();
    s.Run(0.1);
    WinWatch watch;
    Core::EventBus::OnLevelWin.Add(&watch, &WinWatch::OnWin);
    App::Autopilot pilot;
    const double end = Engine::Time::TimeSinceStartPrecise() + 15 * 60.0;
    while (!watch.won && Engine::Time::TimeSinceStartPrecise() < end) {
        pilot.Step(s.scene);
        s.scene.Step(1.f / 60.f);
    }
    Core::EventBus::OnLevelWin.Remove(&watch, &WinWatch::OnWin);
    EXPECT_TRUE(watch.won) << "goal: " << pilot.Goal();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    for (const auto& line : log.Lines())
        if (line.level == Engine::LogLevel::Warning) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CampaignSmoke, ::testing::Range(1, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
