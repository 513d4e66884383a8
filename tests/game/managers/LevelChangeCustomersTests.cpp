// After a level change every chair of the new level's first row gets its customer, so the row orders.
#include <gtest/gtest.h>

#include "debug/DebugTypes.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/elements/Chair.h"
#include "game/managers/LevelManager.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using namespace Project::Scripts;

namespace {

// Measures game time rather than frames: at a time scale of 0.5 it takes twice as many steps. The
// clock must be running, since a scale of 0 would never reach the end.
void RunFor(Scene& scene, double seconds) {
    const double end = Time::TimeSinceStartPrecise() + seconds;
    while (Time::TimeSinceStartPrecise() < end)
        scene.Step(1.f / 60.f);
}

TEST(LevelChangeCustomersTest, TheFirstCustomerOfTheNextLevelIsNotLostWithTheOldLevel) {
    SupplyTest::StorageFolder storage;
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    Scene scene;
    scene.System<Templates>().LoadScene("scenes/main.json");
    RunFor(scene, 0.5);
    auto* levels = scene.FindObjectOfType<Managers::LevelManager>();
    ASSERT_NE(levels, nullptr);

    // Both changes happen in one scene, so Level3 is entered from a level that was itself reached
    // by a change.
    for (const char* next : {"Level2", "Level3"}) {
        levels->NextLevel();
        RunFor(scene, 30.0); // long enough for the first row to walk in and sit
        ASSERT_EQ(levels->GetCurrentLevelObject()->Name(), next);
        // Looked up anew after each change, because the previous hall belonged to the level that
        // was replaced.
        auto* hall = scene.FindObjectOfType<Areas::Cinema>();
        ASSERT_NE(hall, nullptr);
        Areas::FoodDropArea* row0 = hall->foodDropAreas.front().Get();
        ASSERT_NE(row0, nullptr);
        for (const auto& chair : row0->chairs)
            EXPECT_NE(chair->CurrentCustomer(), nullptr) << next << " " << chair->GetSceneObject().Name();
        // A chair has its customer from the moment one is assigned, while this count covers those
        // seated, so it also proves that they arrived.
        EXPECT_EQ(row0->SitCustomerCount(), static_cast<int>(row0->chairs.size())) << next;
        EXPECT_GT(row0->PopcornNeeds() + row0->ColaNeeds(), 0) << next << ": the seated row orders";
    }
}

} // namespace
